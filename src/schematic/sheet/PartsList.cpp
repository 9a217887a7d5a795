#include "schematic/sheet/PartsList.h"

#include "platform/Codec1252.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/Designators.h"
#include "schematic/sheet/Sheet.h"

#include <algorithm>
#include <unordered_map>

namespace {

QString Lang3(int Language, const char* De, const char* En, const char* Fr)
{
    return QString::fromUtf8(Language == 1 ? En : Language == 2 ? Fr : De);
}

AnsiString PrefixOf(const TBauteil& C)
{
    AnsiString prefix;
    std::int32_t number = 0;
    TSheet::SplitDesignator(C, prefix, number);
    return prefix;
}

// The lines of one group from its members (in list order, all in the
// parts list).
void GroupLines(const std::vector<const TBauteil*>& Group, bool Combine, std::vector<AnsiString>& Lines)
{
    std::vector<AnsiString> lines;
    if (Combine) {
        // The values in the order they first occur, each with its designators.
        std::vector<std::pair<AnsiString, std::vector<AnsiString>>> values;
        std::unordered_map<AnsiString, size_t> index;
        for (const TBauteil* c : Group) {
            const AnsiString& v = c->ValueLabel->DisplayText;
            const auto [it, added] = index.try_emplace(v, values.size());
            if (added) values.push_back({v, {}});
            values[it->second].second.push_back(c->DesignatorLabel->DisplayText);
        }
        for (auto& [value, designators] : values) {
            SortDesignators(designators);
            AnsiString line;
            for (size_t i = 0; i < designators.size(); ++i) {
                if (i) line += ',';
                line += designators[i];
            }
            line += "\t= " + std::to_string(designators.size()) + " x " + value;
            lines.push_back(std::move(line));
        }
        SortDesignators(lines);
        // A long list of designators goes on over further lines, cut after
        // a comma, so that the "=" comes within the first 16 characters.
        for (AnsiString& line : lines) {
            for (;;) {
                const size_t eq = line.find('=');
                if (eq == AnsiString::npos || eq < 16) break;
                const size_t comma = line.rfind(',', 14);
                if (comma == AnsiString::npos) break;
                Lines.push_back(line.substr(0, comma + 1));
                line.erase(0, comma + 1);
            }
            Lines.push_back(std::move(line));
        }
        return;
    }
    for (const TBauteil* c : Group) {
        AnsiString line = c->DesignatorLabel->DisplayText + "\t= " + c->ValueLabel->DisplayText;
        if (!c->PartsListText.empty()) line += " (" + c->PartsListText + ")";
        lines.push_back(std::move(line));
    }
    SortDesignators(lines);
    for (AnsiString& l : lines) Lines.push_back(std::move(l));
}

// The components of the parts list grouped by prefix, groups in the order
// their prefixes first occur.
struct TGroups {
    std::vector<TPrefixCount> Counts;
    std::vector<std::vector<const TBauteil*>> Members;
};

TGroups GroupComponents(const std::vector<TBauteil*>& Components)
{
    TGroups g;
    std::unordered_map<AnsiString, size_t> index;
    for (TBauteil* c : Components) {
        // Set again, so that the display text follows the placeholders.
        c->DesignatorLabel->SetText(c->DesignatorLabel->Text());
        if (!c->InPartsList) continue;
        const auto [it, added] = index.try_emplace(PrefixOf(*c), g.Counts.size());
        if (added) {
            g.Counts.push_back({it->first, 0});
            g.Members.emplace_back();
        }
        ++g.Counts[it->second].Count;
        g.Members[it->second].push_back(c);
    }
    return g;
}

} // namespace

std::vector<TPrefixCount> CountDesignatorPrefixes(const std::vector<TBauteil*>& Components)
{
    return GroupComponents(Components).Counts;
}

void PartsListGroupLines(const AnsiString& Prefix, bool Combine, std::vector<AnsiString>& Lines,
                         const std::vector<TBauteil*>& Components)
{
    std::vector<const TBauteil*> group;
    for (const TBauteil* c : Components)
        if (c->InPartsList && PrefixOf(*c) == Prefix) group.push_back(c);
    GroupLines(group, Combine, Lines);
}

QString PartsListTitle(int Language)
{
    return Lang3(Language, "Stückliste", "Component list", "Liste composants");
}

QString PartsListLineCountText(int Count, int Language)
{
    return Lang3(Language, " Zeilen: ", " Lines: ", " Lignes: ") + QString::number(Count);
}

TRtfDocument PartsListDocument(const std::vector<TBauteil*>& Components, const std::vector<AnsiString>& SheetNames,
                               const TPartsListOptions& Options)
{
    TRtfDocument doc;
    TRtfFormat title;
    title.HalfPoints = 28;
    title.Bold = title.Italic = title.Underline = true;
    const TRtfFormat normal;   // Arial 8
    const auto add = [&doc](const QString& Text, const TRtfFormat& F) {
        doc.Paragraphs.emplace_back();
        doc.Paragraphs.back().Add(Text, F);
    };
    add(PartsListTitle(Options.Language), title);
    const int L = Options.Language;
    if (Options.FileData) {
        add(QString(), normal);
        add(Lang3(L, "Vom:\t", "Date:\t", "Date:\t") + Options.Date + Lang3(L, " um ", " Time: ", " Heure: ") +
                Options.Time + Lang3(L, " Uhr", "", ""),
            normal);
        add(Lang3(L, "Datei:\t", "File:\t", "File:\t") + Options.FileName, normal);
        for (const AnsiString& s : SheetNames)
            add(Lang3(L, "Blatt:\t", "Page:\t", "Page:\t") + QLatin1Char('"') + AnsiToQString(s) + QLatin1Char('"'),
                normal);
    }

    TGroups groups = GroupComponents(Components);
    std::vector<size_t> order(groups.Counts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (Options.ByFrequency) {
        // The largest group first, the first of equal ones first; the
        // components without a prefix are left out.
        std::stable_sort(order.begin(), order.end(), [&groups](size_t A, size_t B) {
            return groups.Counts[A].Count > groups.Counts[B].Count;
        });
        std::erase_if(order, [&groups](size_t I) { return groups.Counts[I].Prefix.empty(); });
    } else {
        std::stable_sort(order.begin(), order.end(), [&groups](size_t A, size_t B) {
            return CompareDesignators(groups.Counts[A].Prefix, groups.Counts[B].Prefix) < 0;
        });
    }
    // Points as tab stops and indents; the RTF model counts twips.
    const int tab = (Options.Combine ? 70 : 40) * 20;
    const int indent = (Options.Combine ? 80 : 50) * 20;
    const auto addLine = [&](const QString& Text) {
        add(Text, normal);
        TRtfParagraph& p = doc.Paragraphs.back();
        p.Tabs = {tab};
        p.LeftIndent = indent;
        p.FirstIndent = -indent;
    };
    std::vector<AnsiString> lines;
    for (const size_t g : order) {
        addLine(QStringLiteral(" "));
        lines.clear();
        GroupLines(groups.Members[g], Options.Combine, lines);
        for (const AnsiString& l : lines) addLine(AnsiToQString(l));
    }
    return doc;
}

// ---------------------------------------------------------------- export

std::vector<TPartsListExportRow> PartsListExportRows(const QStringList& Lines, const TPartsListExportOptions& Options)
{
    const int L = Options.Language;
    const TPartsListExportRow titles =
        Options.Combine
            ? TPartsListExportRow{Lang3(L, "Bezeichner", "Identifier", "Identificateur"), Lang3(L, "Anzahl", "Number", "Quantité"),
                         Lang3(L, "Wert", "Value", "Valeur")}
            : TPartsListExportRow{Lang3(L, "Bezeichner", "Identifier", "Identificateur"), Lang3(L, "Wert", "Value", "Valeur"),
                         Lang3(L, "Kommentar", "Comment", "Commentaire")};
    std::vector<TPartsListExportRow> rows{titles, TPartsListExportRow{}};
    if (Options.FieldNames) {
        rows[1] = titles;
        rows.emplace_back();
    }
    // The title line and the first group's blank line; with the file data
    // the header has a line per sheet, so it ends only at the first empty
    // line after its own lines.
    qsizetype i = 2;
    if (Options.FileData) {
        while (i < Lines.size() && !Lines[i].trimmed().isEmpty()) ++i;
        ++i;
    }
    QString collected;
    for (; i < Lines.size(); ++i) {
        const QString l = Lines[i].trimmed();
        if (l.isEmpty()) {
            if (Options.EmptyLines) rows.emplace_back();
            continue;
        }
        const qsizetype p = l.indexOf(QLatin1Char('='));
        if (p < 0) {
            // A piece of a designator list cut after a comma.
            if (Options.Combine) collected += l;
            continue;
        }
        TPartsListExportRow& row = rows.back();
        if (Options.Combine) {
            row[0] = (collected + l.left(std::max<qsizetype>(0, p - 1))).trimmed();
            collected.clear();
            // The count stands between "= " and the first "x" after it (a
            // designator may hold an x itself), the value after "x ". A part
            // without a value ends the trimmed line with that "x": its row
            // has an empty value, like any other row's empty column.
            const qsizetype q = l.indexOf(QLatin1Char('x'), p);
            if (q >= 0) {
                row[1] = l.mid(p + 2, q - p - 2).trimmed();
                row[2] = l.mid(q + 2);
            } else {
                row[1] = l.mid(p + 2).trimmed();
            }
        } else {
            row[0] = l.left(std::max<qsizetype>(0, p - 1)).trimmed();
            const qsizetype a = l.indexOf(QLatin1Char('('), p);
            const qsizetype b = l.lastIndexOf(QLatin1Char(')'));
            if (a >= 0 && b > a) {
                row[1] = l.mid(p + 2, std::max<qsizetype>(0, a - p - 3));
                row[2] = l.mid(a + 1, b - a - 1);
            } else {
                row[1] = l.mid(p + 2);
            }
        }
        rows.emplace_back();
    }
    if (rows.size() > 2 && rows.back()[0].isEmpty()) rows.pop_back();
    return rows;
}

QByteArray PartsListExportBytes(const std::vector<TPartsListExportRow>& Rows, bool Tab)
{
    const QString sep = Tab ? QStringLiteral("\t") : QStringLiteral(";");
    QByteArray out;
    for (size_t i = 1; i < Rows.size(); ++i) {
        const std::string line = QStringToAnsi(Rows[i][0] + sep + Rows[i][1] + sep + Rows[i][2]);
        out.append(line.data(), static_cast<qsizetype>(line.size()));
        out.append("\r\n");
    }
    return out;
}
