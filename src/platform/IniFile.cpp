/*
 * Loads a settings file into an ordered list of sections and entries, answers reads from memory
 * and writes the whole text back after a change. The constructor parses the file; lookups go
 * through FindSection and Section::Find, which match names by case folding. A setter that alters
 * something ends in Changed, which calls UpdateFile at once or, inside an update, leaves FDirty
 * set for the outermost EndUpdate. FSectionIndex and Keys hold positions in vectors, so code that
 * removes elements has to correct them too.
 */
#include "platform/IniFile.h"

#include "platform/Codec1252.h"
#include "platform/FileLoad.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

#include <QCoreApplication>

namespace {
// The form names are looked up by: each character case-folded, the rule by
// which QString::compare with Qt::CaseInsensitive finds two names equal.
QString Folded(QStringView Name)
{
    QString out;
    out.reserve(Name.size());
    for (qsizetype i = 0; i < Name.size(); ++i) {
        char32_t c = Name[i].unicode();
        // A character outside the 16-bit range is joined from its two halves first, since a half
        // alone has no case folding. The folded character is split again below if it needs two
        // units.
        if (Name[i].isHighSurrogate() && i + 1 < Name.size() && Name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(Name[i], Name[i + 1]);
            ++i;
        }
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            out += QChar(QChar::highSurrogate(f));
            out += QChar(QChar::lowSurrogate(f));
        } else {
            out += QChar(static_cast<char16_t>(f));
        }
    }
    return out;
}
} // namespace

// Empty Keys means the section is small enough to be scanned, not that it has no entries. The
// position returned holds until an entry is removed.
int TIniFile::Section::IndexOf(const QString& Ident) const
{
    if (Keys.isEmpty()) {
        for (size_t i = 0; i < Entries.size(); ++i)
            if (Entries[i].Key.compare(Ident, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }
    return Keys.value(Folded(Ident), -1);
}

// The pointer goes into the Entries vector, so a later Add or erase can leave it dangling.
TIniFile::Entry* TIniFile::Section::Find(const QString& Ident)
{
    const int i = IndexOf(Ident);
    return i < 0 ? nullptr : &Entries[static_cast<size_t>(i)];
}

// Does not look for an existing key; both callers try Find first, which keeps the folded keys
// distinct as Reindex needs.
TIniFile::Entry& TIniFile::Section::Add(const QString& Ident, const QString& Value)
{
    Entries.push_back({Ident, Value});
    Reindex();
    return Entries.back();
}

void TIniFile::Section::Reindex()
{
    // With 17 entries Keys is still empty, so all 17 are hashed. With 18 it holds 17, and 17 + 1
    // equals 18, so just the last entry is inserted; this relies on new entries being appended at
    // the end.
    if (Entries.size() <= LinearKeys) {
        Keys.clear();
    } else if (Keys.isEmpty() || static_cast<size_t>(Keys.size()) + 1 != Entries.size()) {
        Keys.clear();
        for (size_t i = 0; i < Entries.size(); ++i) Keys.insert(Folded(Entries[i].Key), static_cast<int>(i));
    } else {
        Keys.insert(Folded(Entries.back().Key), static_cast<int>(Entries.size() - 1));
    }
}

TIniFile::TIniFile(const QString& FileName) : FFileName(FileName)
{
    QByteArray raw;
    // Any result but Read leaves the object without sections, and reads then give their defaults.
    if (LoadWholeFile(FileName, MaxSettingsFileBytes, raw) != TFileLoad::Read) return;
    const QString text = AnsiToQString(std::string(raw.constData(), static_cast<size_t>(raw.size())));
    Section* current = nullptr;
    const QStringView all(text);
    // Without a final line feed, end becomes the size and at passes it, which ends the loop. With
    // one, a last empty line is seen and skipped. Trimming also takes off the carriage return.
    for (qsizetype at = 0; at <= all.size();) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), at);
        if (end < 0) end = all.size();
        const QStringView t = all.mid(at, end - at).trimmed();
        at = end + 1;
        if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype close = t.indexOf(QLatin1Char(']'));
            // Text behind the bracket is ignored, and a missing bracket takes the rest of the
            // line: "[Main" and "[Main] x" both name Main.
            const QString name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed().toString();
            // A section named twice is one section; its keys join the first.
            current = FindSection(name);
            if (!current) current = &AddSection(name);
            continue;
        }
        // Lines ahead of the first section header belong nowhere and are not stored. The same goes
        // for comments, so a rewritten file no longer has them.
        if (!current) continue;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        // The split is at the first equals sign: "Path=a=b" gives the key Path and the value
        // "a=b". A line without one is a key with an empty value.
        const QString key = (eq >= 0 ? t.left(eq) : t).trimmed().toString();
        // A key named twice keeps its first value.
        if (!current->Find(key)) current->Add(key, eq >= 0 ? t.mid(eq + 1).trimmed().toString() : QString());
    }
}

TIniFile::~TIniFile()
{
    // Changes that never reached the disk: one more attempt, and a failure
    // is reported (once) rather than lost with the object.
    if (FDirty) UpdateFile();
}

QString IniWriteFailedText(const QString& FileName, int Language)
{
    // Any language byte other than 1 and 2 gets the German text.
    switch (Language) {
    case 1: return QStringLiteral("The file \"%1\" can not be written.").arg(FileName);
    case 2: return QString::fromUtf8("Le fichier \"%1\" n\u00B4a pas pu \u00EAtre sauv\u00E9.").arg(FileName);
    default: return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName);
    }
}

void TIniFile::ReportFailure()
{
    if (FReported) return;
    // Set before the message is shown, so that a write failing while Show still runs does not
    // report again.
    FReported = true;
    const QString title = MessageTitle.isEmpty() ? QCoreApplication::applicationName() : MessageTitle;
    TMessageService::Show(IniWriteFailedText(FFileName, MessageLanguage), title, mtInformation, mbOK);
}

bool TIniFile::Changed()
{
    // Set before the write and cleared only by a successful one, so a failure leaves the change
    // pending. Inside an update the result is true although nothing has been written; EndUpdate
    // gives the real outcome.
    FDirty = true;
    if (FUpdateLevel > 0) return true;
    return UpdateFile();
}

void TIniFile::BeginUpdate() { ++FUpdateLevel; }

bool TIniFile::EndUpdate()
{
    // Going from level 2 to 1 returns without writing; going from 1 to 0 falls through to the
    // write. A surplus call at level 0 leaves the counter alone and still writes pending changes.
    if (FUpdateLevel > 0 && --FUpdateLevel > 0) return true;
    return !FDirty || UpdateFile();
}

const TIniFile::Section* TIniFile::FindSection(const QString& Name) const
{
    const auto it = FSectionIndex.constFind(Folded(Name));
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[static_cast<size_t>(*it)];
}

TIniFile::Section* TIniFile::FindSection(const QString& Name)
{
    return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(Name));
}

TIniFile::Section& TIniFile::AddSection(const QString& Name)
{
    // The size before push_back is the position of the new section. The name must not be indexed
    // yet, or insert would redirect it to the new, empty section. Growing FSections can move the
    // sections, so older pointers to them are void afterwards.
    FSectionIndex.insert(Folded(Name), static_cast<int>(FSections.size()));
    FSections.push_back({Name, {}, {}});
    return FSections.back();
}

const TIniFile::Entry* TIniFile::FindEntry(const QString& Sec, const QString& Ident) const
{
    // The cast is needed because Section::Find is not const; nothing is changed through it.
    Section* s = const_cast<TIniFile*>(this)->FindSection(Sec);
    return s ? s->Find(Ident) : nullptr;
}

QString TIniFile::ReadString(const QString& Sec, const QString& Ident, const QString& Default) const
{
    const Entry* e = FindEntry(Sec, Ident);
    if (!e) return Default;
    QString v = e->Value;
    // The length check keeps a lone quote from matching itself. One pair is removed, and only from
    // the copy: the stored value keeps its quotes, so the file does too.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

// Value is left untouched unless the result is true.
bool ParseIniInteger(const QString& Text, int& Value)
{
    QString s = Text.trimmed();
    if (s.isEmpty()) return false;
    bool neg = false;
    if (s.front() == QLatin1Char('-') || s.front() == QLatin1Char('+')) {
        neg = s.front() == QLatin1Char('-');
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1Char('$'))) { base = 16; s.remove(0, 1); }
    else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) { base = 16; s.remove(0, 2); }
    if (s.isEmpty()) return false;
    bool ok = false;
    const qlonglong v = s.toLongLong(&ok, base);
    if (!ok) return false;
    const qlonglong sv = neg ? -v : v;
    // Decimal text must fit a signed 32-bit number, while hexadecimal may use all 32 bits and
    // wraps: "$FFFFFFFF" gives -1 and "-$10" gives -16, but "4294967295" is refused.
    if (base == 10 && (sv < INT32_MIN || sv > INT32_MAX)) return false;
    if (base == 16 && (v > 0xFFFFFFFFLL)) return false;
    Value = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(sv)));
    return true;
}

int TIniFile::ReadInteger(const QString& Sec, const QString& Ident, int Default) const
{
    int v = Default;
    // A missing key reads as an empty string, which the parser refuses, so missing and malformed
    // values both end in Default.
    if (!ParseIniInteger(ReadString(Sec, Ident, QString()), v)) return Default;
    return v;
}

bool TIniFile::ReadBool(const QString& Sec, const QString& Ident, bool Default) const
{
    // Only numbers count: "2" is true, "0" is false, and a word such as "true" gives Default.
    return ReadInteger(Sec, Ident, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& Sec, const QString& Ident, double Default) const
{
    QString s = ReadString(Sec, Ident, QString()).trimmed();
    if (s.isEmpty()) return Default;
    // "1,5" reads as 1.5. With a thousands separator, "1.234,5" turns into "1.234.5", which does
    // not parse and gives Default.
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : Default;
}

bool TIniFile::WriteString(const QString& Sec, const QString& Ident, const QString& Value)
{
    Section* s = FindSection(Sec);
    if (!s) s = &AddSection(Sec);
    if (Entry* e = s->Find(Ident)) {
        // An unchanged value is skipped only while nothing is pending. After a failed write,
        // setting the same value again still reaches Changed and so retries the save.
        if (e->Value == Value && !FDirty) return true;
        e->Value = Value;
        return Changed();
    }
    s->Add(Ident, Value);
    return Changed();
}

bool TIniFile::WriteInteger(const QString& Sec, const QString& Ident, int Value)
{
    return WriteString(Sec, Ident, QString::number(Value));
}

bool TIniFile::WriteBool(const QString& Sec, const QString& Ident, bool Value)
{
    return WriteString(Sec, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::WriteFloat(const QString& Sec, const QString& Ident, double Value)
{
    return WriteString(Sec, Ident, QString::number(Value, 'g', 15));
}

bool TIniFile::SectionExists(const QString& Sec) const { return FindSection(Sec) != nullptr; }

bool TIniFile::ValueExists(const QString& Sec, const QString& Ident) const
{
    return FindEntry(Sec, Ident) != nullptr;
}

QStringList TIniFile::ReadSection(const QString& Sec) const
{
    QStringList keys;
    if (const Section* s = FindSection(Sec))
        for (const Entry& e : s->Entries) keys << e.Key;
    return keys;
}

QStringList TIniFile::ReadSections() const
{
    QStringList names;
    for (const Section& s : FSections) names << s.Name;
    return names;
}

bool TIniFile::EraseSection(const QString& Sec)
{
    const auto it = FSectionIndex.constFind(Folded(Sec));
    if (it == FSectionIndex.constEnd()) return true;
    // Copied out before the index entry is erased, since the iterator is void after that. Erasing
    // position 1 of four sections turns positions 2 and 3 into 1 and 2.
    const int gone = *it;
    FSections.erase(FSections.begin() + gone);
    FSectionIndex.erase(it);
    // The sections behind it moved up by one.
    for (int& i : FSectionIndex)
        if (i > gone) --i;
    return Changed();
}

bool TIniFile::DeleteKey(const QString& Sec, const QString& Ident)
{
    Section* s = FindSection(Sec);
    if (!s) return true;
    const int gone = s->IndexOf(Ident);
    if (gone < 0) return true;
    s->Entries.erase(s->Entries.begin() + gone);
    // Entries behind the removed one have moved, so the old positions are wrong. Clearing makes
    // Reindex rebuild them all, or go without a hash at 16 entries or fewer.
    s->Keys.clear();
    s->Reindex();
    return Changed();
}

// Writes even while an update is open, since it does not look at FUpdateLevel. On failure FDirty
// stays set, so the next change, EndUpdate or the destructor tries again.
bool TIniFile::UpdateFile(QString* Error)
{
    QString text;
    bool first = true;
    for (const Section& s : FSections) {
        if (!first) text += QLatin1String("\r\n");
        first = false;
        text += QLatin1Char('[') + s.Name + QLatin1String("]\r\n");
        for (const Entry& e : s.Entries) text += e.Key + QLatin1Char('=') + e.Value + QLatin1String("\r\n");
    }
    const std::string bytes = QStringToAnsi(text);
    QString error;
    if (!SaveBytesAtomically(FFileName, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error)) {
        FLastError = error.isEmpty() ? QStringLiteral("write failed") : error;
        if (Error) *Error = FLastError;
        ReportFailure();
        return false;
    }
    FDirty = false;
    FReported = false;
    FLastError.clear();
    return true;
}
