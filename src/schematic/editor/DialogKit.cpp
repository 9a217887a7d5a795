/*
 * Implements the widgets and helpers that dialogs build on. The two widgets report a press through
 * std::function members instead of signals, and both work with these left empty. Custom colours
 * travel from the file to a set the caller holds, through the chooser and back to the file when
 * the caller saves them.
 */
#include "schematic/editor/DialogKit.h"

#include "platform/Codec1252.h"
#include "platform/Colors.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Text.h"
#include "shared/widgets/DialogService.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace tavlo {

QHBoxLayout* AddButtonRow(QBoxLayout* Column, std::initializer_list<QWidget*> Left,
                          std::initializer_list<QWidget*> Right)
{
    // The row is created without a parent; addLayout hands it to Column, which then owns it.
    auto* row = new QHBoxLayout;
    for (QWidget* W : Left) row->addWidget(W);
    row->addStretch();
    for (QWidget* W : Right) row->addWidget(W);
    Column->addLayout(row);
    return row;
}

QString Lang3(const char* De, const char* En, const char* Fr)
{
    // Any value other than 1 or 2 falls back to German.
    switch (Language) {
    case 1: return QString::fromUtf8(En);
    case 2: return QString::fromUtf8(Fr);
    default: return QString::fromUtf8(De);
    }
}

TColorPanel::TColorPanel(QWidget* Parent) : QFrame(Parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // The colour is set as the palette's Window role, which is painted only with this fill
    // switched on.
    setAutoFillBackground(true);
    setMinimumSize(49, 21);
    SetColor(0);
}

void TColorPanel::SetColor(TColor C)
{
    FColor = C;
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(C));
    setPalette(p);
    update();
}

void TColorPanel::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && OnMouseDown && isEnabled()) OnMouseDown();
}

TDropDownButton::TDropDownButton(QWidget* Parent) : QToolButton(Parent)
{
    // Reachable by Tab only, so a mouse press does not take the focus from the field being edited.
    setFocusPolicy(Qt::TabFocus);
}

void TDropDownButton::DropDown()
{
    if (!DropDownMenu) return;
    // Runs before the menu opens, so the owner can still update its entries. exec then blocks
    // until the menu closes, and the button is drawn pressed for that time.
    if (OnDropDown) OnDropDown();
    setDown(true);
    DropDownMenu->exec(mapToGlobal(QPoint(0, height())));
    setDown(false);
}

void TDropDownButton::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() == Qt::LeftButton && DropDownMenu) {
        DropDown();
        // Skipping the base handler means that a left press with a menu emits no clicked signal.
        return;
    }
    QToolButton::mousePressEvent(Event);
}

void TDropDownButton::paintEvent(QPaintEvent* Event)
{
    QToolButton::paintEvent(Event);
    if (!DropDownMenu) return;
    // The arrow that tells the button drops a menu down.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Mid));
    // For a button 30 wide and 22 high, x is 21 and y is 10, so the arrow spans 18 to 24 and
    // points down to 12.
    const int x = width() - 9;
    const int y = height() / 2 - 1;
    const QPointF tri[3] = {{x - 3.0, y - 1.5}, {x + 3.0, y - 1.5}, {x + 0.0, y + 2.0}};
    p.drawPolygon(tri, 3);
}

Byte FontStyleBits(const TFontChoice& Font)
{
    unsigned s = 0;
    if (Font.Bold) s |= fsBold;
    if (Font.Italic) s |= fsItalic;
    if (Font.Underline) s |= fsUnderline;
    if (Font.StrikeOut) s |= fsStrikeOut;
    return static_cast<Byte>(s);
}

// The reverse of FontStyleBits for the four style flags.
TFontChoice FontChoiceOf(const TTextFont& Font)
{
    TFontChoice c;
    c.Name = AnsiToQString(Font.Name);
    c.Bold = (Font.Style & fsBold) != 0;
    c.Italic = (Font.Style & fsItalic) != 0;
    c.Underline = (Font.Style & fsUnderline) != 0;
    c.StrikeOut = (Font.Style & fsStrikeOut) != 0;
    c.Color = Font.Color;
    return c;
}

QString TavloColorsFile() { return ProgramDir + QStringLiteral("TAVLO_COLORS.DAT"); }

TCustomColors LoadTavloCustomColors()
{
    // Starting from the defaults gives the set valid colours even when no file exists.
    TCustomColors c = DefaultCustomColors();
    LoadCustomColors(TavloColorsFile(), c);
    return c;
}

void SaveTavloCustomColors(const TCustomColors& Colors) { SaveCustomColors(TavloColorsFile(), Colors); }

bool ChooseDialogColor(TColor& Color, TCustomColors& Custom, QWidget* Parent)
{
    // Working on a copy leaves Color unchanged on cancel.
    TColor c = Color;
    if (!TDialogService::ChooseColor(c, Custom, Parent)) return false;
    Color = c < 0 ? 0 : c;
    return true;
}

} // namespace tavlo
