#include "shared/widgets/DialogService.h"

#include "platform/Colors.h"
#include "platform/Types.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
TDialogService::Handler& handlerRef()
{
    static TDialogService::Handler h;
    return h;
}

TDialogService::FileHandler& fileHandlerRef()
{
    static TDialogService::FileHandler h;
    return h;
}

TDialogService::FontHandler& fontHandlerRef()
{
    static TDialogService::FontHandler h;
    return h;
}

TDialogService::ColorHandler& colorHandlerRef()
{
    static TDialogService::ColorHandler h;
    return h;
}

// A pattern whose letters match either case: the desktop's file system
// keeps the letter case, the user's pictures come in any.
QString AnyCase(const QString& Pattern)
{
    QString out;
    for (const QChar c : Pattern) {
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else out += c;
    }
    return out;
}

// The sixteen colours a font chooser offers, as the window system's.
constexpr TColor kFontColours[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
};

// Family and style from the toolkit's font chooser, the colour from a list
// beside it.
class TFontChooserDlg : public QDialog {
public:
    TFontChooserDlg(const TFontChoice& Font, int Language, QWidget* Parent) : QDialog(Parent)
    {
        setObjectName(QStringLiteral("FontDialog"));
        FFonts = new QFontDialog(this);
        FFonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog | QFontDialog::ScalableFonts);
        FFonts->setWindowFlags(Qt::Widget);
        // The embedded chooser is a dialog of its own and takes Escape for
        // itself: it would hide, leaving only the colour row and the
        // buttons. Escape cancels the whole chooser, as Abbrechen does.
        connect(FFonts, &QDialog::rejected, this, [this] { done(mrCancel); });
        QFont f(Font.Name);
        f.setBold(Font.Bold);
        f.setItalic(Font.Italic);
        f.setUnderline(Font.Underline);
        f.setStrikeOut(Font.StrikeOut);
        f.setPointSize(Font.Size);
        FFonts->setCurrentFont(f);
        // The chooser selects the family the font system resolves the name
        // to (a missing "Arial" shows as some sans-serif face). Unless the
        // user picks another family, the name stays the one given.
        FGivenName = Font.Name;
        FShownFamily = FFonts->currentFont().family();
        FColour = new QComboBox(this);
        FColour->setObjectName(QStringLiteral("Colour"));
        bool found = false;
        for (TColor c : kFontColours) {
            AddColour(c);
            found = found || c == Font.Color;
        }
        if (!found) AddColour(Font.Color);
        FColour->setCurrentIndex(FColour->findData(Font.Color));
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { done(mrOk); });
        connect(buttons, &QDialogButtonBox::rejected, this, [this] { done(mrCancel); });
        auto* colourRow = new QHBoxLayout;
        // The toolkit's chooser speaks the language through its own
        // translations; the colour row is ours.
        auto* label = new QLabel(Language == 1   ? QStringLiteral("Color:")
                                 : Language == 2 ? QStringLiteral("Couleur:")
                                                 : QStringLiteral("Farbe:"),
                                 this);
        label->setBuddy(FColour);
        colourRow->addWidget(label);
        colourRow->addWidget(FColour, 1);
        auto* v = new QVBoxLayout(this);
        v->addWidget(FFonts);
        v->addLayout(colourRow);
        v->addWidget(buttons);
    }

    void Read(TFontChoice& Font) const
    {
        const QFont f = FFonts->currentFont();
        Font.Name = f.family() == FShownFamily ? FGivenName : f.family();
        Font.Bold = f.bold();
        Font.Italic = f.italic();
        Font.Underline = f.underline();
        Font.StrikeOut = f.strikeOut();
        Font.Color = FColour->currentData().toInt();
    }

private:
    void AddColour(TColor C)
    {
        QPixmap swatch(16, 16);
        swatch.fill(ToQColor(C));
        FColour->addItem(QIcon(swatch), ToQColor(C).name(), C);
    }

    QFontDialog* FFonts;
    QComboBox* FColour;
    QString FGivenName;
    QString FShownFamily;
};
} // namespace

int TDialogService::Execute(QDialog& Dialog)
{
    if (handlerRef()) return handlerRef()(Dialog);
    const int r = Dialog.exec();
    return r == QDialog::Rejected ? mrCancel : r;
}

void TDialogService::SetHandler(Handler H) { handlerRef() = std::move(H); }

const TDialogService::Handler& TDialogService::GetHandler() { return handlerRef(); }

QString TDialogService::OpenFileName(const TOpenFileRequest& Request, QWidget* Parent)
{
    if (fileHandlerRef()) return fileHandlerRef()(Request);
    QFileDialog d(Parent, Request.Title, Request.InitialDir, QtNameFilters(Request.Filter));
    // The descriptions name their patterns already; the any-case patterns
    // behind them would only repeat those, harder to read.
    d.setOption(QFileDialog::HideNameFilterDetails);
    d.setObjectName(Request.Save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    d.setAcceptMode(Request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save chooser asks before it overwrites (QFileDialog's default)
    // unless told not to, and accepts only names in existing folders.
    d.setFileMode(Request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (Request.Save && !Request.AskOverwrite) d.setOption(QFileDialog::DontConfirmOverwrite);
    QString ext = Request.DefaultExt;
    if (ext.startsWith(QLatin1String("*."))) ext = ext.mid(2);
    d.setDefaultSuffix(ext);
    const QStringList filters = d.nameFilters();
    if (Request.FilterIndex >= 1 && Request.FilterIndex <= filters.size())
        d.selectNameFilter(filters[Request.FilterIndex - 1]);
    // A proposed pattern such as "*.BMP" only says which files are meant;
    // it is no name to fill in.
    if (!Request.FileName.isEmpty() && !Request.FileName.contains(QLatin1Char('*')))
        d.selectFile(Request.FileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().front();
}

QString TDialogService::SaveFileName(const TOpenFileRequest& Request, QWidget* Parent)
{
    TOpenFileRequest r = Request;
    r.Save = true;
    return OpenFileName(r, Parent);
}

void TDialogService::SetFileHandler(FileHandler H) { fileHandlerRef() = std::move(H); }

const TDialogService::FileHandler& TDialogService::GetFileHandler() { return fileHandlerRef(); }

bool TDialogService::ChooseFont(TFontChoice& Font, int Language, QWidget* Parent)
{
    if (fontHandlerRef()) return fontHandlerRef()(Font);
    TFontChooserDlg d(Font, Language, Parent);
    if (d.exec() != mrOk) return false;
    d.Read(Font);
    return true;
}

void TDialogService::SetFontHandler(FontHandler H) { fontHandlerRef() = std::move(H); }

const TDialogService::FontHandler& TDialogService::GetFontHandler() { return fontHandlerRef(); }

bool TDialogService::ChooseColor(TColor& Color, TCustomColors& Custom, QWidget* Parent)
{
    if (colorHandlerRef()) return colorHandlerRef()(Color, Custom);
    // The toolkit keeps one set of custom colours for all its choosers:
    // it is filled from the caller's set and read back into it.
    for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(Custom[i]));
    QColorDialog d(ToQColor(Color < 0 ? 0 : Color), Parent);
    d.setObjectName(QStringLiteral("ColorDialog"));
    d.setOptions(QColorDialog::DontUseNativeDialog);
    const bool ok = d.exec() == QDialog::Accepted;
    for (int i = 0; i < 16; ++i) Custom[i] = FromQColor(QColorDialog::customColor(i));
    if (ok) Color = FromQColor(d.selectedColor());
    return ok;
}

void TDialogService::SetColorHandler(ColorHandler H) { colorHandlerRef() = std::move(H); }

const TDialogService::ColorHandler& TDialogService::GetColorHandler() { return colorHandlerRef(); }

QString QtNameFilters(const QString& Filter)
{
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << AnyCase(p.trimmed());
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

TScriptedDialogs::TScriptedDialogs()
    : FPrevious(TDialogService::GetHandler()), FPreviousFile(TDialogService::GetFileHandler()),
      FPreviousFont(TDialogService::GetFontHandler()), FPreviousColor(TDialogService::GetColorHandler())
{
    TDialogService::SetHandler([this](QDialog& D) {
        FShown.push_back(D.objectName());
        if (FAnswers.empty()) return static_cast<int>(mrCancel);
        const TDialogService::Handler a = std::move(FAnswers.front());
        FAnswers.pop_front();
        return a(D);
    });
    TDialogService::SetFileHandler([this](const TOpenFileRequest& R) {
        FFileRequests.push_back(R);
        if (FFiles.empty()) return QString();
        const QString f = FFiles.front();
        FFiles.pop_front();
        return f;
    });
    TDialogService::SetFontHandler([this](TFontChoice& F) {
        ++FFontRequests;
        if (FFonts.empty()) return false;
        const TDialogService::FontHandler a = std::move(FFonts.front());
        FFonts.pop_front();
        return a(F);
    });
    TDialogService::SetColorHandler([this](TColor& C, TCustomColors& Custom) {
        FColorRequests.push_back(C);
        if (FColors.empty()) return false;
        const TDialogService::ColorHandler a = std::move(FColors.front());
        FColors.pop_front();
        return a(C, Custom);
    });
}

TScriptedDialogs::~TScriptedDialogs()
{
    TDialogService::SetHandler(FPrevious);
    TDialogService::SetFileHandler(FPreviousFile);
    TDialogService::SetFontHandler(FPreviousFont);
    TDialogService::SetColorHandler(FPreviousColor);
}
