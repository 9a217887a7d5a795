#pragma once
// Settings files with the window system's profile rules: sections and keys
// match without regard to letter case, blanks around keys and values are
// dropped, a value in matching quotes loses them, lines starting with ';'
// are comments. Bytes in the file are Western code page.
//
// The file is read once and kept in memory. Every write is written to the
// file at once, as the window system's profile functions do, through an
// atomic save (a failed write leaves the file as it was); between
// BeginUpdate and EndUpdate the writes are collected and written once. A
// write that fails returns false and is reported through the message
// service ('The file "<name>" can not be written.', in the language and
// with the title the owner set), once until a write succeeds again. A
// destructor that finds changes not yet on disk tries once more and
// reports a failure the same way: a lost settings file never goes
// unnoticed.
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

class TIniFile {
public:
    explicit TIniFile(const QString& FileName);
    ~TIniFile();
    TIniFile(const TIniFile&) = delete;
    TIniFile& operator=(const TIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& Section, const QString& Ident, const QString& Default) const;
    // Decimal or "$"/"0x" hexadecimal with optional sign; Default otherwise.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    // "." or "," as the decimal separator.
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const;

    // Each returns false when the file could not be written.
    bool WriteString(const QString& Section, const QString& Ident, const QString& Value);
    bool WriteInteger(const QString& Section, const QString& Ident, int Value);
    bool WriteBool(const QString& Section, const QString& Ident, bool Value);
    // Written with "." and up to 15 significant digits.
    bool WriteFloat(const QString& Section, const QString& Ident, double Value);

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    QStringList ReadSection(const QString& Section) const;     // the keys
    QStringList ReadSections() const;
    bool EraseSection(const QString& Section);
    bool DeleteKey(const QString& Section, const QString& Ident);

    // Collects the writes until the matching EndUpdate, which writes them
    // once and returns whether that succeeded (nested pairs write at the
    // outermost end).
    void BeginUpdate();
    bool EndUpdate();
    // Writes the file now; false when it could not be written
    // (the old file then stays as it was, and the failure is reported).
    bool UpdateFile(QString* Error = nullptr);
    // Changes not on disk (a write failed, or an update is open).
    bool Modified() const { return FDirty; }
    // Why the last write failed (empty after a success).
    const QString& LastError() const { return FLastError; }

    // How a failed write is reported: the language byte (0 German,
    // 1 English, 2 French) and the message box title (the application's
    // name when empty).
    int MessageLanguage = 0;
    QString MessageTitle;

private:
    // Sections and keys keep the order they were read or added in (the
    // file is written back in it); an index finds them by their folded
    // names, so a file reads in time linear in its size. A section of a
    // few keys is searched key by key: a hash of its own would cost more.
    struct Entry { QString Key; QString Value; };
    struct Section {
        static constexpr size_t LinearKeys = 16;
        QString Name;
        std::vector<Entry> Entries;
        QHash<QString, int> Keys;   // folded key -> index into Entries, beyond LinearKeys
        int IndexOf(const QString& Ident) const;
        Entry* Find(const QString& Ident);
        Entry& Add(const QString& Ident, const QString& Value);
        // Brings Keys up to date after Entries changed.
        void Reindex();
    };
    const Section* FindSection(const QString& Name) const;
    Section* FindSection(const QString& Name);
    Section& AddSection(const QString& Name);
    const Entry* FindEntry(const QString& Section, const QString& Ident) const;
    // After a change: writes the file unless an update is open.
    bool Changed();
    void ReportFailure();

    QString FFileName;
    std::vector<Section> FSections;
    QHash<QString, int> FSectionIndex;   // folded name -> index into FSections
    bool FDirty = false;
    int FUpdateLevel = 0;
    bool FReported = false;
    QString FLastError;
};

// The message of a settings file that cannot be written, by language byte.
QString IniWriteFailedText(const QString& FileName, int Language);

// Integer parsing as the settings reader does it (decimal, "$" or "0x" hex).
bool ParseIniInteger(const QString& Text, int& Value);
