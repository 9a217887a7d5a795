#pragma once
// Settings files with the window system's profile rules: sections and keys
// match without regard to letter case, blanks around keys and values are
// dropped, a value in matching quotes loses them, lines starting with ';'
// are comments. The file is read once, kept in memory and written back
// atomically by UpdateFile (the destructor does it for unsaved changes).
// Bytes in the file are Western code page.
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

    void WriteString(const QString& Section, const QString& Ident, const QString& Value);
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    // Written with "." and up to 15 significant digits.
    void WriteFloat(const QString& Section, const QString& Ident, double Value);

    bool SectionExists(const QString& Section) const;
    bool ValueExists(const QString& Section, const QString& Ident) const;
    QStringList ReadSection(const QString& Section) const;     // the keys
    QStringList ReadSections() const;
    void EraseSection(const QString& Section);
    void DeleteKey(const QString& Section, const QString& Ident);

    // Writes the file if anything changed; false when it could not be written
    // (the old file then stays as it was).
    bool UpdateFile(QString* Error = nullptr);

private:
    struct Entry { QString Key; QString Value; };
    struct Section { QString Name; std::vector<Entry> Entries; };
    const Section* FindSection(const QString& Name) const;
    Section* FindSection(const QString& Name);
    const Entry* FindEntry(const QString& Section, const QString& Ident) const;

    QString FFileName;
    std::vector<Section> FSections;
    bool FDirty = false;
};

// Integer parsing as the settings reader does it (decimal, "$" or "0x" hex).
bool ParseIniInteger(const QString& Text, int& Value);
