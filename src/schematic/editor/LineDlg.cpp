/*
 * Edits the line settings of a schematic element and shows each choice as a sample drawn by a real
 * polyline. Colours, pattern and line ends live in the F fields, while width, two-colour flag and
 * arrow size live in their widgets; LoadFromElement fills both and SaveToElement writes them back.
 * The click handlers change a field, copy colours, pattern and two-colour flag to the sample
 * polyline and redraw the button glyphs. Drawing runs from a glyph or menu item through
 * DrawPreview to DrawSample. The sample exists from FormCreate until the dialog ends, but saving
 * does not need it.
 */
#include "schematic/editor/LineDlg.h"
#include "shared/widgets/HelpRequest.h"

#include "schematic/objects/Element.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Polyline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <limits>

namespace tavlo {

namespace {

// TColor keeps blue in the high byte and red in the low one, so this is a half-strength blue.
constexpr TColor kNavy = 0x800000;

// The drawing scale and origin of the elements, put back however a sample
// drawing ends.
class TDrawMappingScope {
public:
    // The member initialisers run before the body, so the four globals are saved before they are
    // overwritten.
    TDrawMappingScope() : FX(DrawScaleX), FY(DrawScaleY), FOX(DrawOriginX), FOY(DrawOriginY)
    {
        DrawScaleX = 1.0;
        DrawScaleY = 1.0;
        DrawOriginX = 0;
        DrawOriginY = 0;
    }
    ~TDrawMappingScope()
    {
        DrawScaleX = FX;
        DrawScaleY = FY;
        DrawOriginX = FOX;
        DrawOriginY = FOY;
    }
    // A copy would put the mapping back a second time, possibly while another drawing depends on
    // its own values.
    TDrawMappingScope(const TDrawMappingScope&) = delete;
    TDrawMappingScope& operator=(const TDrawMappingScope&) = delete;

private:
    double FX, FY;
    int FOX, FOY;
};

// An owner-drawn menu item: it paints through the dialog's drawing routine
// and is selected while the mouse is over it.
class TSampleItem : public QWidget {
public:
    using TDraw = std::function<void(TCanvas&, const TRect&, bool)>;
    // The widget keeps a plain pointer to the action and does not own it. Ownership runs the other
    // way: the QWidgetAction takes this widget as its default widget.
    TSampleItem(QSize Size, TDraw Draw, QAction* Action) : FDraw(std::move(Draw)), FAction(Action)
    {
        setFixedSize(Size);
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage img(size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            // The inner scope destroys the canvas before the image is read, so no painter is still
            // active on it.
            TPainterCanvas c(&img);
            // The mouse position stands in for the menu's own selection, which is why entering and
            // leaving must trigger a repaint.
            FDraw(c, TRect{0, 0, width(), height()}, underMouse());
        }
        QPainter p(this);
        p.drawImage(0, 0, img);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        if (Event->button() != Qt::LeftButton) return;
        // Close the menu first: the choice may open nothing, but the menu
        // must not stay over the dialog.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* m = qobject_cast<QMenu*>(w)) {
                m->close();
                break;
            }
        // This runs the slot that MakeMenus connected, M1Click or S1Click, before the call
        // returns.
        FAction->trigger();
    }

private:
    TDraw FDraw;
    QAction* FAction;
};

// Adds one sample to Menu, which owns the action. Tag is stored as the action's data, but the
// drawing and click callbacks do not read it from there: they carry their own copy.
QAction* AddSampleItem(QMenu* Menu, const char* Name, int Tag, QSize Size, TSampleItem::TDraw Draw)
{
    auto* a = new QWidgetAction(Menu);
    a->setObjectName(QString::fromLatin1(Name));
    a->setData(Tag);
    a->setDefaultWidget(new TSampleItem(Size, std::move(Draw), a));
    Menu->addAction(a);
    return a;
}

} // namespace

TLineDlg::TLineDlg(QWidget* Owner) : QDialog(Owner)
{
    SendHelpOnF1(this, HelpTopic);
    setObjectName(QStringLiteral("LineDlg"));
    setWindowTitle(QStringLiteral("Linieneigenschaften"));
    GroupBox1 = Named(new QGroupBox(QStringLiteral("Linie"), this), "GroupBox1");
    SB_StartStyle = Named(new TDropDownButton(GroupBox1), "SB_StartStyle");
    SB_Style = Named(new TDropDownButton(GroupBox1), "SB_Style");
    SB_EndStyle = Named(new TDropDownButton(GroupBox1), "SB_EndStyle");
    SB_StartStyle->setFixedSize(57, 25);
    SB_EndStyle->setFixedSize(57, 25);
    SB_Style->setFixedSize(105, 25);
    L_Breite = Named(new QLabel(QStringLiteral("Breite:"), GroupBox1), "L_Breite");
    SE_Breite = Named(new QSpinBox(GroupBox1), "SE_Breite");
    // A stored width of any size shows unchanged.
    SE_Breite->setRange(0, std::numeric_limits<std::int32_t>::max());
    Label1 = Named(new QLabel(QStringLiteral("[1/10 mm]"), GroupBox1), "Label1");
    L_Farbe = Named(new QLabel(QStringLiteral("Farbe:"), GroupBox1), "L_Farbe");
    P_Farbe = Named(new TColorPanel(GroupBox1), "P_Farbe");
    CB_Zweifarbig = Named(new QCheckBox(QStringLiteral("Zweifarbig"), GroupBox1), "CB_Zweifarbig");
    P_ExFarbe = Named(new TColorPanel(GroupBox1), "P_ExFarbe");
    L_Pfeilgroesse = Named(new QLabel(QStringLiteral("Pfeilgr\u00f6sse:"), GroupBox1), "L_Pfeilgroesse");
    CB_PfeilGroesse = Named(new QComboBox(GroupBox1), "CB_PfeilGroesse");
    B_Default = Named(new QPushButton(QStringLiteral("&Defaultwerte"), this), "B_Default");
    OKBtn = Named(new QPushButton(QStringLiteral("&OK"), this), "OKBtn");
    CancelBtn = Named(new QPushButton(QStringLiteral("&Abbrechen"), this), "CancelBtn");
    OKBtn->setDefault(true);
    // Without this, Enter would reset the values instead of pressing OK while the button has the
    // focus.
    B_Default->setAutoDefault(false);
    POP_StartStyle = Named(new QMenu(this), "POP_StartStyle");
    POP_Style = Named(new QMenu(this), "POP_Style");

    auto* styles = new QHBoxLayout;
    styles->addWidget(SB_StartStyle);
    styles->addWidget(SB_Style);
    styles->addWidget(SB_EndStyle);
    styles->addStretch();
    auto* g = new QGridLayout(GroupBox1);
    g->addLayout(styles, 0, 0, 1, 4);
    g->addWidget(L_Breite, 1, 0);
    g->addWidget(SE_Breite, 1, 1);
    g->addWidget(Label1, 1, 2);
    g->addWidget(L_Farbe, 2, 0);
    g->addWidget(P_Farbe, 2, 1);
    g->addWidget(CB_Zweifarbig, 3, 0);
    g->addWidget(P_ExFarbe, 3, 1);
    g->addWidget(L_Pfeilgroesse, 4, 0);
    g->addWidget(CB_PfeilGroesse, 4, 1, 1, 2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(GroupBox1);
    AddButtonRow(v, {B_Default}, {OKBtn, CancelBtn});

    // Both end buttons share one menu, so its items cannot tell by themselves which end they stand
    // for. The two OnDropDown handlers record that in FChoosingStart, which M10DrawItem and
    // M1Click read later. The pattern menu belongs to one button and needs no such note.
    SB_StartStyle->DropDownMenu = POP_StartStyle;
    SB_EndStyle->DropDownMenu = POP_StartStyle;
    SB_Style->DropDownMenu = POP_Style;
    SB_StartStyle->OnDropDown = [this] { SB_StartStyleDropDown(); };
    SB_EndStyle->OnDropDown = [this] { SB_EndStyleDropDown(); };
    // The clicked signal comes from the user and not from setChecked. LoadFromElement and
    // B_DefaultClick can therefore set the box without running this handler, and must update the
    // sample's flag themselves.
    connect(CB_Zweifarbig, &QCheckBox::clicked, this, [this] { CB_ZweifarbigClick(); });
    P_Farbe->OnMouseDown = [this] { P_FarbeMouseDown(); };
    P_ExFarbe->OnMouseDown = [this] { P_ExFarbeMouseDown(); };
    connect(B_Default, &QPushButton::clicked, this, [this] { B_DefaultClick(); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    // Runs last because it fills widgets and draws glyphs at the button sizes fixed above.
    FormCreate();
}

// Defined here because the header only forward-declares TPolyline, and destroying the unique_ptr
// needs the complete type.
TLineDlg::~TLineDlg() = default;

void TLineDlg::FormCreate()
{
    CB_PfeilGroesse->addItems({Lang3("Klein", "Small", "Petite"), Lang3("Mittel", "Medium", "Moyenne"),
                               Lang3("Gross", "Large", "Grande")});
    // For other language values the German captions from the constructor stay.
    if (Language == 1 || Language == 2) {
        const bool en = Language == 1;
        setWindowTitle(QString::fromUtf8(en ? "Line properties" : "Propriétés ligne"));
        GroupBox1->setTitle(QString::fromUtf8(en ? "Line" : "Ligne"));
        L_Breite->setText(QString::fromUtf8(en ? "Width:" : "Epaisseur:"));
        L_Farbe->setText(QString::fromUtf8(en ? "Color:" : "Couleur:"));
        CB_Zweifarbig->setText(QString::fromUtf8(en ? "2-Colored" : "2-Couleurs"));
        L_Pfeilgroesse->setText(QString::fromUtf8(en ? "Arrow size:" : "Taille flèche:"));
        B_Default->setText(QString::fromUtf8(en ? "&Default" : "&Défaut"));
        OKBtn->setText(QStringLiteral("&OK"));
        CancelBtn->setText(QString::fromUtf8(en ? "&Cancel" : "&Annuler"));
    }
    CustomColors = LoadTavloCustomColors();
    FPreview = std::make_unique<TPolyline>();
    // DrawSample assigns Points[0] and Points[1] without adding any, so two points must exist.
    // Their coordinates here do not matter, as each drawing replaces them.
    FPreview->Points.Add({0, 0});
    FPreview->Points.Add({10, 0});
    // The fields and widgets start from the values of a newly made polyline, so the dialog and its
    // sample agree before any element is loaded.
    FPenColor = FPreview->LineColor;
    FExColor = FPreview->SecondColor;
    FPattern = FPreview->LinePattern;
    P_Farbe->SetColor(FPenColor);
    P_ExFarbe->SetColor(FExColor);
    SE_Breite->setValue(FPreview->LineWidth);
    CB_PfeilGroesse->setCurrentIndex(std::clamp<int>(FPreview->PfeilGroesse, 0, 2));
    // The sample must exist before anything is drawn, since DrawPreview draws nothing without it.
    MakeMenus();
    DrawGlyphs();
}

// Fills both menus with items the size of their buttons. The names count from 1 and the tags from
// 0, so M1 carries tag 0 and M11 tag 10; the tag is the style number that ends up in the element.
// The callbacks capture it by value because the loop variable is gone when they run.
void TLineDlg::MakeMenus()
{
    static const char* const kEnds[] = {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8", "M9", "M10", "M11"};
    static const char* const kPatterns[] = {"S1", "S2", "S3", "S4", "S5", "S6", "S7"};
    for (int tag = 0; tag <= 10; ++tag) {
        QAction* a = AddSampleItem(POP_StartStyle, kEnds[tag], tag, SB_StartStyle->size(),
                                   [this, tag](TCanvas& C, const TRect& R, bool S) { M10DrawItem(C, R, S, tag); });
        connect(a, &QAction::triggered, this, [this, tag] { M1Click(tag); });
    }
    for (int tag = 0; tag <= 6; ++tag) {
        QAction* a = AddSampleItem(POP_Style, kPatterns[tag], tag, SB_Style->size(),
                                   [this, tag](TCanvas& C, const TRect& R, bool S) { S5DrawItem(C, R, S, tag); });
        connect(a, &QAction::triggered, this, [this, tag] { S1Click(tag); });
    }
}

void TLineDlg::DrawSample(TCanvas& Canvas, TPolyline& Sample, TPoint A, TPoint B)
{
    TDrawMappingScope mapping;
    // The sample keeps these end points afterwards; that is harmless to the next drawing because
    // it sets both again.
    Sample.Points[0] = {static_cast<float>(A.X), static_cast<float>(A.Y)};
    Sample.Points[1] = {static_cast<float>(B.X), static_cast<float>(B.Y)};
    Sample.ApplyPenBrush(Canvas.Pen, Canvas.Brush);
    Sample.Draw(Canvas);
}

// Lends the one sample polyline to a single drawing: saves six style values, sets those asked for,
// draws and puts them back. A negative Size leaves the arrow size as it is, and KeepTwoColour
// false forces a one-coloured line. The line colours are not parameters and come from the sample
// as the handlers last set them.
void TLineDlg::DrawPreview(TCanvas& Canvas, TPoint A, TPoint B, int Width, int APattern, int Start, int End, int Size,
                           bool KeepTwoColour)
{
    // After FormCloseQuery has freed the sample, a late repaint still gets its background but no
    // line.
    if (!FPreview) return;
    TPolyline& p = *FPreview;
    const auto width = p.LineWidth;
    const auto pattern = p.LinePattern;
    const auto start = p.StartStyle;
    const auto end = p.EndStyle;
    const auto size = p.PfeilGroesse;
    const auto two = p.Zweifarbig;
    p.LineWidth = Width;
    p.LinePattern = static_cast<Byte>(APattern);
    p.StartStyle = static_cast<Byte>(Start);
    p.EndStyle = static_cast<Byte>(End);
    if (Size >= 0) p.PfeilGroesse = Size;
    if (!KeepTwoColour) p.Zweifarbig = 0;
    DrawSample(Canvas, p, A, B);
    p.LineWidth = width;
    p.LinePattern = pattern;
    p.StartStyle = start;
    p.EndStyle = end;
    p.PfeilGroesse = size;
    p.Zweifarbig = two;
}

void TLineDlg::DrawStartGlyph(TCanvas& Canvas, int W, int H)
{
    Canvas.Pen = TPen{};
    Canvas.Pen.Color = clWhite;
    Canvas.Brush = TBrush{};
    Canvas.Brush.Color = clWhite;
    Canvas.Rectangle(0, 0, W, H);
    // Shows the start style alone, with a solid line of width 2 and arrow size 1 whatever the
    // combo box says. The button is 57 by 25, which makes the glyph 53 by 21, so the line runs
    // from (4, 10) to (49, 10).
    DrawPreview(Canvas, {4, H / 2}, {W - 4, H / 2}, 2, 0, FStartStyle, 0, 1, false);
}

void TLineDlg::DrawEndGlyph(TCanvas& Canvas, int W, int H)
{
    Canvas.Pen = TPen{};
    Canvas.Pen.Color = clWhite;
    Canvas.Brush = TBrush{};
    Canvas.Brush.Color = clWhite;
    Canvas.Rectangle(0, 0, W, H);
    // The mirror case of the start glyph: the start is 0 here, so the chosen end appears by itself
    // on the right.
    DrawPreview(Canvas, {4, H / 2}, {W - 4, H / 2}, 2, 0, 0, FEndStyle, 1, false);
}

void TLineDlg::DrawStyleGlyph(TCanvas& Canvas, int W, int H)
{
    Canvas.Pen = TPen{};
    Canvas.Pen.Color = clWhite;
    Canvas.Brush = TBrush{};
    Canvas.Brush.Color = clWhite;
    Canvas.Rectangle(0, 0, W, H);
    // The pattern is shown without line ends. Two-colour stays as the user set it, so ticking the
    // box changes this glyph; at 101 pixels wide the line runs from x 8 to 93.
    DrawPreview(Canvas, {8, H / 2}, {W - 8, H / 2}, 3, FPattern, 0, 0, -1, true);
}

void TLineDlg::M10DrawItem(TCanvas& Canvas, const TRect& R, bool Selected, int Tag)
{
    Canvas.Brush = TBrush{};
    Canvas.Brush.Color = clWhite;
    Canvas.FillRect(R);
    // Unselected items get a white frame on white, which wipes out the navy one without changing
    // the layout.
    Canvas.Brush.Color = Selected ? kNavy : clWhite;
    Canvas.FrameRect(R);
    const int mid = (R.Top + R.Bottom) / 2;
    // The tag goes to the left or right end depending on which button opened the menu, and the
    // other end gets 0. FChoosingStart is read at paint time, so the same eleven items serve both
    // buttons. An item 57 wide has its line from x 6 to 51.
    DrawPreview(Canvas, {R.Left + 6, mid}, {R.Right - 6, mid}, 1, 0, FChoosingStart ? Tag : 0,
                FChoosingStart ? 0 : Tag, -1, false);
}

void TLineDlg::S5DrawItem(TCanvas& Canvas, const TRect& R, bool Selected, int Tag)
{
    Canvas.Brush = TBrush{};
    Canvas.Brush.Color = clWhite;
    Canvas.FillRect(R);
    Canvas.Brush.Color = Selected ? kNavy : clWhite;
    Canvas.FrameRect(R);
    const int mid = (R.Top + R.Bottom) / 2;
    // Each item passes its own tag as the pattern but takes colours and two-colour flag from the
    // sample, so the menu previews the line as currently coloured.
    DrawPreview(Canvas, {R.Left + 6, mid}, {R.Right - 6, mid}, 3, Tag, 0, 0, -1, true);
}

// Draws one button picture into an image 4 pixels smaller than the button in each direction. Draw
// is a pointer to one of the three glyph methods, which share the same signature for this purpose.
QImage TLineDlg::Glyph(const TDropDownButton* Button, void (TLineDlg::*Draw)(TCanvas&, int, int))
{
    // An image of zero width or height is null and cannot be painted on, hence the lower bound of
    // 1.
    const int w = std::max(1, Button->width() - 4);
    const int h = std::max(1, Button->height() - 4);
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(palette().color(QPalette::Button));
    {
        TPainterCanvas c(&img);
        (this->*Draw)(c, w, h);
    }
    return img;
}

void TLineDlg::DrawGlyphs()
{
    StartGlyph = Glyph(SB_StartStyle, &TLineDlg::DrawStartGlyph);
    StyleGlyph = Glyph(SB_Style, &TLineDlg::DrawStyleGlyph);
    EndGlyph = Glyph(SB_EndStyle, &TLineDlg::DrawEndGlyph);
    const std::pair<TDropDownButton*, const QImage*> glyphs[] = {
        {SB_StartStyle, &StartGlyph}, {SB_Style, &StyleGlyph}, {SB_EndStyle, &EndGlyph}};
    for (const auto& [b, img] : glyphs) {
        b->setIcon(QIcon(QPixmap::fromImage(*img)));
        // A button scales an icon down to its icon size, so that size has to match the glyph.
        b->setIconSize(img->size());
    }
}

// Takes width, colour and pattern from any element, and the line ends, second colour and arrow
// size just from polylines and Bezier curves. For other types those further settings keep their
// previous values. The glyphs are redrawn once at the end, when fields and sample agree again.
void TLineDlg::LoadFromElement(const TElement& Element)
{
    SE_Breite->setValue(std::max<std::int32_t>(Element.LineWidth, 0));
    FPattern = Element.LinePattern;
    FPenColor = Element.LineColor;
    P_Farbe->SetColor(FPenColor);
    if (FPreview) {
        FPreview->LinePattern = Element.LinePattern;
        FPreview->LineColor = Element.LineColor;
    }
    const auto* style = dynamic_cast<const TLineStyle*>(&Element);
    const bool bezier = Element.TypeCode == etBezier;
    if (style && (Element.TypeCode == etPolyline || bezier)) {
        if (bezier) {
            // Curves are drawn solid and in one colour.
            FPattern = 0;
            // FPattern and the sample change together, because the style glyph uses the field. As
            // SaveToElement writes that field, a curve is stored with pattern 0.
            if (FPreview) FPreview->LinePattern = 0;
        }
        // The menu is taken away for a curve and given back for a polyline, so one dialog can load
        // either in turn.
        SB_Style->DropDownMenu = bezier ? nullptr : POP_Style;
        SB_Style->update();
        P_ExFarbe->setVisible(!bezier);
        CB_Zweifarbig->setVisible(!bezier);
        FStartStyle = style->StartStyle;
        FEndStyle = style->EndStyle;
        FExColor = style->SecondColor;
        CB_Zweifarbig->setChecked(style->Zweifarbig != 0);
        P_ExFarbe->SetColor(FExColor);
        // A size outside the three (a damaged file) shows as the nearest.
        CB_PfeilGroesse->setCurrentIndex(std::clamp<std::int32_t>(style->PfeilGroesse, 0, 2));
        if (FPreview) {
            FPreview->SecondColor = FExColor;
            FPreview->Zweifarbig = style->Zweifarbig;
        }
    }
    DrawGlyphs();
}

// Reads fields and widgets but not the sample, so it still works after done has freed that.
void TLineDlg::SaveToElement(TElement& Element) const
{
    Element.LineWidth = SE_Breite->value();
    Element.LineColor = FPenColor;
    Element.LinePattern = static_cast<Byte>(FPattern);
    auto* style = dynamic_cast<TLineStyle*>(&Element);
    // The same test as in LoadFromElement: an element whose line ends were not loaded does not get
    // the dialog's values for them.
    if (!style || (Element.TypeCode != etPolyline && Element.TypeCode != etBezier)) return;
    style->StartStyle = static_cast<Byte>(FStartStyle);
    style->EndStyle = static_cast<Byte>(FEndStyle);
    style->SecondColor = FExColor;
    style->Zweifarbig = CB_Zweifarbig->isChecked() ? 1 : 0;
    // A combo box without a selection reports -1, which is stored as 0.
    style->PfeilGroesse = std::max(CB_PfeilGroesse->currentIndex(), 0);
}

void TLineDlg::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A zero timer runs once control is back in the event loop, after the show has been handled.
    // Naming this as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TLineDlg::FormActivate()
{
    SE_Breite->setFocus(Qt::OtherFocusReason);
    SE_Breite->selectAll();
}

void TLineDlg::M1Click(int Tag)
{
    // The ends are kept in the fields and not in the sample, because each glyph passes in the one
    // end it wants to show.
    if (FChoosingStart) FStartStyle = Tag;
    else FEndStyle = Tag;
    DrawGlyphs();
}

void TLineDlg::S1Click(int Tag)
{
    FPattern = Tag;
    // The field is what gets saved and drawn in the glyph; the sample's pattern is kept in step
    // with it.
    if (FPreview) FPreview->LinePattern = static_cast<Byte>(Tag);
    DrawGlyphs();
}

void TLineDlg::CB_ZweifarbigClick()
{
    if (FPreview) FPreview->Zweifarbig = CB_Zweifarbig->isChecked() ? 1 : 0;
    DrawGlyphs();
}

void TLineDlg::P_FarbeMouseDown()
{
    // When the choice is cancelled, the field, panel and sample all stay as they were.
    if (!ChooseDialogColor(FPenColor, CustomColors, this)) return;
    P_Farbe->SetColor(FPenColor);
    if (FPreview) FPreview->LineColor = FPenColor;
    DrawGlyphs();
}

void TLineDlg::P_ExFarbeMouseDown()
{
    if (!ChooseDialogColor(FExColor, CustomColors, this)) return;
    P_ExFarbe->SetColor(FExColor);
    if (FPreview) FPreview->SecondColor = FExColor;
    DrawGlyphs();
}

void TLineDlg::B_DefaultClick()
{
    // The box counts tenths of a millimetre, so 2 means 0.2 mm.
    SE_Breite->setValue(2);
    FPenColor = 0;
    P_Farbe->SetColor(FPenColor);
    // With red in the low byte, 0xFF is pure red.
    FExColor = 0xFF;
    P_ExFarbe->SetColor(FExColor);
    CB_Zweifarbig->setChecked(false);
    CB_PfeilGroesse->setCurrentIndex(1);
    FPattern = 0;
    FStartStyle = 0;
    FEndStyle = 0;
    if (FPreview) {
        FPreview->LineColor = FPenColor;
        FPreview->SecondColor = FExColor;
        // Cleared by hand because setChecked does not run CB_ZweifarbigClick.
        FPreview->Zweifarbig = 0;
        FPreview->LinePattern = 0;
    }
    DrawGlyphs();
}

void TLineDlg::FormCloseQuery()
{
    FPreview.reset();
    SaveTavloCustomColors(CustomColors);
}

// OK and Cancel call this directly, and Escape or the window's close button reach it through
// QDialog::reject. The custom colours are therefore written on cancelling as well.
void TLineDlg::done(int Result)
{
    FormCloseQuery();
    QDialog::done(Result);
}

} // namespace tavlo
