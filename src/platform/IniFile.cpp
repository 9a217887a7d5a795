#include "platform/IniFile.h"

#include "platform/Codec1252.h"
#include "platform/Messages.h"
#include "platform/Streams.h"

#include <QCoreApplication>
#include <QFile>

TIniFile::TIniFile(const QString& FileName) : FFileName(FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray raw = f.readAll();
    const QString text = AnsiToQString(std::string(raw.constData(), static_cast<size_t>(raw.size())));
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
        if (t.startsWith(QLatin1Char('['))) {
            const int close = t.indexOf(QLatin1Char(']'));
            const QString name = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            current = FindSection(name);
            if (!current) {
                FSections.push_back({name, {}});
                current = &FSections.back();
            }
            continue;
        }
        if (!current) continue;
        const int eq = t.indexOf(QLatin1Char('='));
        QString key = (eq >= 0 ? t.left(eq) : t).trimmed();
        QString value = eq >= 0 ? t.mid(eq + 1).trimmed() : QString();
        bool found = false;
        for (Entry& e : current->Entries)
            if (e.Key.compare(key, Qt::CaseInsensitive) == 0) { found = true; break; }
        if (!found) current->Entries.push_back({key, value});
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
    switch (Language) {
    case 1: return QStringLiteral("The file \"%1\" can not be written.").arg(FileName);
    case 2: return QString::fromUtf8("Le fichier \"%1\" n\u00B4a pas pu \u00EAtre sauv\u00E9.").arg(FileName);
    default: return QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(FileName);
    }
}

void TIniFile::ReportFailure()
{
    if (FReported) return;
    FReported = true;
    const QString title = MessageTitle.isEmpty() ? QCoreApplication::applicationName() : MessageTitle;
    TMessageService::Show(IniWriteFailedText(FFileName, MessageLanguage), title, mtInformation, mbOK);
}

bool TIniFile::Changed()
{
    FDirty = true;
    if (FUpdateLevel > 0) return true;
    return UpdateFile();
}

void TIniFile::BeginUpdate() { ++FUpdateLevel; }

bool TIniFile::EndUpdate()
{
    if (FUpdateLevel > 0 && --FUpdateLevel > 0) return true;
    return !FDirty || UpdateFile();
}

const TIniFile::Section* TIniFile::FindSection(const QString& Name) const
{
    for (const Section& s : FSections)
        if (s.Name.compare(Name, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

TIniFile::Section* TIniFile::FindSection(const QString& Name)
{
    return const_cast<Section*>(static_cast<const TIniFile*>(this)->FindSection(Name));
}

const TIniFile::Entry* TIniFile::FindEntry(const QString& Sec, const QString& Ident) const
{
    const Section* s = FindSection(Sec);
    if (!s) return nullptr;
    for (const Entry& e : s->Entries)
        if (e.Key.compare(Ident, Qt::CaseInsensitive) == 0) return &e;
    return nullptr;
}

QString TIniFile::ReadString(const QString& Sec, const QString& Ident, const QString& Default) const
{
    const Entry* e = FindEntry(Sec, Ident);
    if (!e) return Default;
    QString v = e->Value;
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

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
    if (base == 10 && (sv < INT32_MIN || sv > INT32_MAX)) return false;
    if (base == 16 && (v > 0xFFFFFFFFLL)) return false;
    Value = static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(sv)));
    return true;
}

int TIniFile::ReadInteger(const QString& Sec, const QString& Ident, int Default) const
{
    int v = Default;
    if (!ParseIniInteger(ReadString(Sec, Ident, QString()), v)) return Default;
    return v;
}

bool TIniFile::ReadBool(const QString& Sec, const QString& Ident, bool Default) const
{
    return ReadInteger(Sec, Ident, Default ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& Sec, const QString& Ident, double Default) const
{
    QString s = ReadString(Sec, Ident, QString()).trimmed();
    if (s.isEmpty()) return Default;
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok ? v : Default;
}

bool TIniFile::WriteString(const QString& Sec, const QString& Ident, const QString& Value)
{
    Section* s = FindSection(Sec);
    if (!s) {
        FSections.push_back({Sec, {}});
        s = &FSections.back();
    }
    for (Entry& e : s->Entries)
        if (e.Key.compare(Ident, Qt::CaseInsensitive) == 0) {
            if (e.Value == Value && !FDirty) return true;
            e.Value = Value;
            return Changed();
        }
    s->Entries.push_back({Ident, Value});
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
    for (auto it = FSections.begin(); it != FSections.end(); ++it)
        if (it->Name.compare(Sec, Qt::CaseInsensitive) == 0) {
            FSections.erase(it);
            return Changed();
        }
    return true;
}

bool TIniFile::DeleteKey(const QString& Sec, const QString& Ident)
{
    Section* s = FindSection(Sec);
    if (!s) return true;
    for (auto it = s->Entries.begin(); it != s->Entries.end(); ++it)
        if (it->Key.compare(Ident, Qt::CaseInsensitive) == 0) {
            s->Entries.erase(it);
            return Changed();
        }
    return true;
}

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
