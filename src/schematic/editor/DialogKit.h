#pragma once
// Small pieces the sheet editor's dialogs share: controls named as the
// handlers know them, texts by language, the colour panel, the speed
// button with a drop-down menu and the custom colours file.
#include "platform/Messages.h"
#include "platform/Types.h"
#include "schematic/objects/ElementSettings.h"
#include "shared/CustomColors.h"
#include "shared/widgets/DialogService.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFrame>
#include <QString>
#include <QToolButton>

#include <functional>
#include <initializer_list>

class QMenu;

struct TTextFont;

namespace tavlo {

template <class T>
T* Named(T* W, const char* Name)
{
    W->setObjectName(QString::fromLatin1(Name));
    return W;
}

// The program's one dialog of type T, made when first needed and deleted
// before the application whose widgets it needs.
template <class T>
T& KeptDialog()
{
    static T* Dialog = nullptr;
    if (!Dialog) {
        Dialog = new T();
        qAddPostRoutine([] {
            delete Dialog;
            Dialog = nullptr;
        });
    }
    return *Dialog;
}

// Adds the button row at the foot of a dialog to Column: Left's buttons,
// a stretch, then Right's (OK, Cancel). Returns the row.
QHBoxLayout* AddButtonRow(QBoxLayout* Column, std::initializer_list<QWidget*> Left,
                          std::initializer_list<QWidget*> Right);

// The text of the current language (German, English, French), from UTF-8.
QString Lang3(const char* De, const char* En, const char* Fr);

// A panel showing one colour; a press calls OnMouseDown.
class TColorPanel : public QFrame {
public:
    explicit TColorPanel(QWidget* Parent = nullptr);
    void SetColor(TColor C);
    TColor Color() const { return FColor; }
    std::function<void()> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* Event) override;

private:
    TColor FColor = 0;
};

// A speed button with a drawn glyph and, when DropDownMenu is set, a menu
// that drops down under it on a press (OnDropDown runs first).
class TDropDownButton : public QToolButton {
public:
    explicit TDropDownButton(QWidget* Parent = nullptr);
    QMenu* DropDownMenu = nullptr;
    std::function<void()> OnDropDown;
    // Shows the menu as a press does.
    void DropDown();

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
};

// The style byte of a text's font (fsBold, fsItalic, ...) of a choice.
Byte FontStyleBits(const TFontChoice& Font);
// A text's font as the font chooser's starting choice: name, style and
// colour (the size is left to the dialog).
TFontChoice FontChoiceOf(const TTextFont& Font);

// ProgramDir + "TAVLO_COLORS.DAT".
QString TavloColorsFile();
// The chooser's custom colours at a dialog's creation: the defaults,
// replaced by the file's where there is one.
TCustomColors LoadTavloCustomColors();
// At a dialog's close; a failure is ignored (the colours are kept only
// for convenience).
void SaveTavloCustomColors(const TCustomColors& Colors);

// Runs the colour chooser on Color; false when cancelled. A system colour
// (negative) comes back as black.
bool ChooseDialogColor(TColor& Color, TCustomColors& Custom, QWidget* Parent);

} // namespace tavlo
