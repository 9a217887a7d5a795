/*
 * Edits the outline and fill of an element beside a live preview. The two colours live in F fields
 * and the other settings in their widgets; LoadFromElement sets them and SaveToElement reads them
 * back. Changes lead to UpdatePreview, which builds a pen and a brush from the current state and
 * hands them to the preview widget. The fill list has its own order, so ItemBrushStyle and
 * BrushStyleItem translate between list index and stored style. CB_StyleDrawItem paints the
 * samples both in the open list and in the closed box.
 */
#include "schematic/editor/LuFDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "schematic/objects/Element.h"
#include "schematic/objects/ElementSettings.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace tavlo {

namespace {

constexpr int kItemHeight = 24;

// Item i of the list shows this brush style.
constexpr TBrushStyle kItemStyles[7] = {bsSolid,      bsBDiagonal, bsFDiagonal, bsDiagCross,
                                        bsHorizontal, bsVertical,  bsCross};

// Paints one item through the canvas, as the list and the closed box show it.
void PaintItem(QPainter& Painter, const QRect& R, int Item, bool Enabled, const QColor& Background)
{
    // The sample routine needs a TCanvas but Qt supplies a QPainter, so the item is drawn into an
    // image first. Its coordinates start at 0, and the image is then placed at the corner of R.
    QImage img(R.size(), QImage::Format_RGB32);
    img.fill(Background);
    {
        TPainterCanvas c(&img);
        TLuFDlg::CB_StyleDrawItem(c, Item, TRect{0, 0, R.width(), R.height()}, Enabled);
    }
    Painter.drawImage(R.topLeft(), img);
}

class TFillStyleDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool selected = Option.state & QStyle::State_Selected;
        // The selection shows as the background colour around the sample, since there is no text
        // to highlight.
        const QColor back = selected ? Option.palette.color(QPalette::Highlight) : Option.palette.color(QPalette::Base);
        // The row number is used directly as the index into kItemStyles, so the list must not be
        // sorted or added to without changing that table.
        PaintItem(*Painter, Option.rect, Index.row(), Option.state & QStyle::State_Enabled, back);
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The items have no text to give them a useful height, so just the width is taken from the
        // base class.
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), kItemHeight};
    }
};

} // namespace

TShapePreview::TShapePreview(QWidget* Parent) : QWidget(Parent) { setMinimumSize(80, 60); }

void TShapePreview::paintEvent(QPaintEvent*)
{
    QImage img(size(), QImage::Format_RGB32);
    img.fill(palette().color(QPalette::Window));
    {
        TPainterCanvas c(&img);
        // The pen is copied so that limiting its width below leaves the stored one unchanged.
        c.Pen = Pen;
        // A very wide pen would only fill the box.
        c.Pen.Width = std::clamp(Pen.Width, 1, 16);
        c.Brush = Brush;
        // An outline is centred on its edge, so moving the rectangle in by half the pen width
        // keeps the line inside. A stored width of 40 is drawn as 16 with an inset of 8; a width
        // of 1 gives an inset of 0.
        const int inset = c.Pen.Width / 2;
        c.Rectangle(inset, inset, width() - inset, height() - inset);
    }
    QPainter p(this);
    p.drawImage(0, 0, img);
}

TFillStyleCombo::TFillStyleCombo(QWidget* Parent) : QComboBox(Parent)
{
    setItemDelegate(new TFillStyleDelegate(this));
    // The entries are empty because the delegate paints them; their number must match kItemStyles.
    for (int i = 0; i < 7; ++i) addItem(QString());
    setMinimumHeight(kItemHeight + 4);
    setMinimumWidth(110);
}

// Lets the style draw the frame and arrow, then paints the sample into the area where the text
// would stand. With no current item that area stays empty.
void TFillStyleCombo::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0) PaintItem(p, field, currentIndex(), isEnabled(), palette().color(QPalette::Base));
}

TLuFDlg::TLuFDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("LuFDlg"));
    setWindowTitle(QStringLiteral("Umriss und F\u00fcllung"));
    GB_Umriss = Named(new QGroupBox(QStringLiteral("Umrisslinie"), this), "GB_Umriss");
    L_Breite = Named(new QLabel(QStringLiteral("Breite:"), GB_Umriss), "L_Breite");
    SE_Breite = Named(new QSpinBox(GB_Umriss), "SE_Breite");
    // A stored width of any size shows unchanged.
    SE_Breite->setRange(0, std::numeric_limits<std::int32_t>::max());
    Label1 = Named(new QLabel(QStringLiteral("[1/10 mm]"), GB_Umriss), "Label1");
    L_Farbe = Named(new QLabel(QStringLiteral("Farbe:"), GB_Umriss), "L_Farbe");
    P_Farbe = Named(new TColorPanel(GB_Umriss), "P_Farbe");
    CB_NoLine = Named(new QCheckBox(QStringLiteral("kein &Umriss"), GB_Umriss), "CB_NoLine");
    GB_Fuellung = Named(new QGroupBox(QStringLiteral("F\u00fcllung"), this), "GB_Fuellung");
    L_FFarbe = Named(new QLabel(QStringLiteral("Farbe:"), GB_Fuellung), "L_FFarbe");
    P_FFarbe = Named(new TColorPanel(GB_Fuellung), "P_FFarbe");
    L_Stil = Named(new QLabel(QStringLiteral("Stil:"), GB_Fuellung), "L_Stil");
    CB_Style = Named(new TFillStyleCombo(GB_Fuellung), "CB_Style");
    CB_NoFill = Named(new QCheckBox(QStringLiteral("keine &F\u00fcllung"), GB_Fuellung), "CB_NoFill");
    GB_Vorschau = Named(new QGroupBox(QStringLiteral("Vorschau"), this), "GB_Vorschau");
    SH_Vorschau = Named(new TShapePreview(GB_Vorschau), "SH_Vorschau");
    B_Default = Named(new QPushButton(QStringLiteral("&Defaultwerte"), this), "B_Default");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    B_Default->setAutoDefault(false);

    auto* g1 = new QGridLayout(GB_Umriss);
    g1->addWidget(L_Breite, 0, 0);
    g1->addWidget(SE_Breite, 0, 1);
    g1->addWidget(Label1, 0, 2);
    g1->addWidget(L_Farbe, 1, 0);
    g1->addWidget(P_Farbe, 1, 1);
    g1->addWidget(CB_NoLine, 2, 0, 1, 3);
    auto* g2 = new QGridLayout(GB_Fuellung);
    g2->addWidget(L_FFarbe, 0, 0);
    g2->addWidget(P_FFarbe, 0, 1);
    g2->addWidget(L_Stil, 1, 0);
    g2->addWidget(CB_Style, 1, 1);
    g2->addWidget(CB_NoFill, 2, 0, 1, 2);
    auto* g3 = new QVBoxLayout(GB_Vorschau);
    g3->addWidget(SH_Vorschau);
    auto* left = new QVBoxLayout;
    left->addWidget(GB_Umriss);
    left->addWidget(GB_Fuellung);
    auto* right = new QVBoxLayout;
    right->addWidget(GB_Vorschau, 1);
    right->addWidget(B_Default);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    AddButtonRow(v, {}, {OKBtn, CancelBtn});

    connect(CB_NoLine, &QCheckBox::clicked, this, [this] { CB_NoLineClick(); });
    connect(CB_NoFill, &QCheckBox::clicked, this, [this] { CB_NoFillClick(); });
    // While the user retypes the width the field can be empty, and the preview then keeps its last
    // state until there is a number again. The signal also follows setValue, so loading a new
    // width needs no extra call.
    connect(SE_Breite, &QSpinBox::textChanged, this, [this](const QString& T) {
        if (!T.isEmpty()) UpdatePreview();
    });
    // Unlike the check boxes' clicked, this signal also comes when code changes the index. It is
    // connected after all widgets exist, because UpdatePreview reads several of them.
    connect(CB_Style, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    P_Farbe->OnMouseDown = [this] { P_FarbeMouseDown(); };
    P_FFarbe->OnMouseDown = [this] { P_FFarbeMouseDown(); };
    connect(B_Default, &QPushButton::clicked, this, [this] { B_DefaultClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    FormCreate();
}

void TLuFDlg::FormCreate()
{
    if (Language == 1 || Language == 2) {
        const bool en = Language == 1;
        setWindowTitle(QString::fromUtf8(en ? "Pen and brush" : "Stylo et pinceau"));
        GB_Umriss->setTitle(QString::fromUtf8(en ? "Pen (Outline)" : "Stylo (Contour)"));
        GB_Fuellung->setTitle(QString::fromUtf8(en ? "Brush (Fill)" : "Pinceau (Remplir)"));
        L_Breite->setText(QString::fromUtf8(en ? "Width:" : "Epaisseur:"));
        L_Farbe->setText(QString::fromUtf8(en ? "Color:" : "Couleur:"));
        L_FFarbe->setText(L_Farbe->text());
        CB_NoLine->setText(QString::fromUtf8(en ? "No outline" : "Aucun contour"));
        CB_NoFill->setText(QString::fromUtf8(en ? "No fill" : "Aucun remplissage"));
        L_Stil->setText(QStringLiteral("Style:"));
        GB_Vorschau->setTitle(QString::fromUtf8(en ? "Preview" : "Pré-visu."));
        B_Default->setText(QString::fromUtf8(en ? "&Default" : "&Défaut"));
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QString::fromUtf8(en ? "&Cancel" : "&Annuler"));
    }
    // Blue is the high byte of a TColor, so outline and fill both start as pure blue.
    FPenColor = 0xFF0000;
    FFillColor = 0xFF0000;
    P_Farbe->SetColor(FPenColor);
    P_FFarbe->SetColor(FFillColor);
    CustomColors = LoadTavloCustomColors();
    CB_Style->setCurrentIndex(0);
    // Called directly because setting index 0 sends no signal when 0 is already current.
    UpdatePreview();
}

// Clamping keeps the table access in range: an index of -1, meaning no selection, gives bsSolid,
// and anything above 6 gives bsCross.
Byte TLuFDlg::ItemBrushStyle(int Item) { return static_cast<Byte>(kItemStyles[std::clamp(Item, 0, 6)]); }

// The reverse of ItemBrushStyle, found by searching the table. A stored byte of 200 is first
// lowered to bsDiagCross and so gives item 3. The result -1 means a clear brush, for which the
// list has no entry.
int TLuFDlg::BrushStyleItem(int Style)
{
    if (Style == bsClear) return -1;
    // Bytes beyond the hatches (damaged files) draw as the last of them.
    const int s = std::min(Style, static_cast<int>(bsDiagCross));
    for (int i = 0; i < 7; ++i)
        if (kItemStyles[i] == s) return i;
    return 0;
}

void TLuFDlg::CB_StyleDrawItem(TCanvas& Canvas, int Item, const TRect& R, bool Enabled)
{
    const TColor c = Enabled ? clBlack : 0xC0C0C0;
    Canvas.Pen = TPen{};
    Canvas.Pen.Color = c;
    Canvas.Brush = TBrush{};
    Canvas.Brush.Color = c;
    Canvas.Brush.Style = static_cast<TBrushStyle>(ItemBrushStyle(Item));
    // The margin of 4 lets the background show on all sides; an item of 110 by 24 gets a sample
    // from (4, 4) to (106, 20).
    Canvas.Rectangle(R.Left + 4, R.Top + 4, R.Right - 4, R.Bottom - 4);
}

void TLuFDlg::LoadFromElement(const TElement& Element)
{
    // A negative stored width appears as 0, the lowest value the box accepts.
    SE_Breite->setValue(std::max<std::int32_t>(Element.LineWidth, 0));
    FPenColor = Element.LineColor;
    P_Farbe->SetColor(FPenColor);
    CB_NoLine->setChecked(Element.NoLine != 0);
    FFillColor = Element.FillColor;
    P_FFarbe->SetColor(FFillColor);
    CB_NoFill->setChecked(Element.NoFill != 0);
    const int item = BrushStyleItem(Element.FillStyle);
    // For a clear brush the list keeps its earlier selection.
    if (item >= 0) CB_Style->setCurrentIndex(item);
    // setChecked does not send clicked, so both handlers are called to enable or grey out the
    // controls and refresh the preview.
    CB_NoLineClick();
    CB_NoFillClick();
}

// Width, colours and fill style are written even when outline or fill is switched off, so they are
// there again when it is switched back on.
void TLuFDlg::SaveToElement(TElement& Element) const
{
    Element.LineWidth = SE_Breite->value();
    Element.LineColor = FPenColor;
    Element.NoLine = CB_NoLine->isChecked() ? 1 : 0;
    Element.FillColor = FFillColor;
    Element.NoFill = CB_NoFill->isChecked() ? 1 : 0;
    Element.FillStyle = ItemBrushStyle(CB_Style->currentIndex());
}

void TLuFDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // After the window system has activated the dialog.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TLuFDlg::FormActivate()
{
    // With the outline off the width box is disabled and cannot take the focus. The dialog may
    // also have been hidden before the timer fired.
    if (!SE_Breite->isVisible() || !SE_Breite->isEnabled()) return;
    SE_Breite->setFocus(Qt::OtherFocusReason);
    SE_Breite->selectAll();
}

void TLuFDlg::CB_NoLineClick()
{
    const bool on = !CB_NoLine->isChecked();
    // The check box itself is not in the list, so the user can always turn the outline on again.
    for (QWidget* w : std::initializer_list<QWidget*>{L_Breite, SE_Breite, Label1, L_Farbe, P_Farbe}) w->setEnabled(on);
    UpdatePreview();
}

void TLuFDlg::CB_NoFillClick()
{
    const bool on = !CB_NoFill->isChecked();
    // Disabling CB_Style also repaints its sample in grey, as its paintEvent passes isEnabled on.
    for (QWidget* w : std::initializer_list<QWidget*>{L_FFarbe, P_FFarbe, CB_Style, L_Stil}) w->setEnabled(on);
    UpdatePreview();
}

void TLuFDlg::P_FarbeMouseDown()
{
    if (!ChooseDialogColor(FPenColor, CustomColors, this)) return;
    P_Farbe->SetColor(FPenColor);
    UpdatePreview();
}

void TLuFDlg::P_FFarbeMouseDown()
{
    if (!ChooseDialogColor(FFillColor, CustomColors, this)) return;
    P_FFarbe->SetColor(FFillColor);
    UpdatePreview();
}

void TLuFDlg::UpdatePreview()
{
    TPen pen;
    pen.Color = FPenColor;
    // The full width is handed over; the preview widget limits it for display, so the value to be
    // saved is not affected.
    pen.Width = SE_Breite->value();
    pen.Style = CB_NoLine->isChecked() ? psClear : psSolid;
    TBrush brush;
    brush.Color = FFillColor;
    // A ticked box overrides the selected style with a clear brush but leaves the selection in the
    // list alone.
    brush.Style = CB_NoFill->isChecked() ? bsClear : static_cast<TBrushStyle>(ItemBrushStyle(CB_Style->currentIndex()));
    SH_Vorschau->Pen = pen;
    SH_Vorschau->Brush = brush;
    SH_Vorschau->update();
}

// Resets to a black outline of 0.2 mm and no fill. The element itself does not change until
// SaveToElement is called.
void TLuFDlg::B_DefaultClick()
{
    SE_Breite->setValue(2);
    FPenColor = 0;
    P_Farbe->SetColor(FPenColor);
    CB_NoLine->setChecked(false);
    // White is set although the fill is off, so unticking the box afterwards starts with a solid
    // white fill.
    FFillColor = 0xFFFFFF;
    P_FFarbe->SetColor(FFillColor);
    CB_Style->setCurrentIndex(0);
    CB_NoFill->setChecked(true);
    CB_NoLineClick();
    CB_NoFillClick();
}

void TLuFDlg::FormCloseQuery() { SaveTavloCustomColors(CustomColors); }

// Reached from both buttons and, through QDialog::reject, from Escape and the window's close
// button, so custom colours are kept even when the edit is cancelled.
void TLuFDlg::done(int Result)
{
    FormCloseQuery();
    QDialog::done(Result);
}

} // namespace tavlo
