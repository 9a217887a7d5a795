#pragma once
// The component editor: a main window of its own (TForm1 made as component
// editor) with one sheet on which a component's drawing is redrawn. The
// component dialog loads the component into it, runs it modally and then
// stores the result into the component (OK) or puts the drawing back
// (cancel). On the sheet the component sits with its top-left corner at
// (100, 100) and its reference point on the grid; its two labels are
// fixed placeholder texts and its pins show their names.
#include "platform/Streams.h"
#include "schematic/app/Form1.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class TBauteil;
class QEventLoop;
class TRPos;
class TText;

namespace tavlo {

class TBauteilEditor : public TForm1 {
    Q_OBJECT
public:
    explicit TBauteilEditor(QWidget* Parent = nullptr);
    ~TBauteilEditor() override;

    // What the component is moved by while it is on the sheet.
    TFloatPoint Shift;
    // The drawing as it was when editing began (already shifted).
    TMemoryStream Snapshot;
    // The same drawing unshifted, byte for byte as the component held it:
    // cancelling reads it back, because moving there and back in floats
    // could leave coordinates a last bit off.
    TMemoryStream Original;
    TEditor* EditorSheet = nullptr;
    std::unique_ptr<TRPos> RefMarker;
    QToolButton *TB_Kontakt, *TB_Cancel, *TB_OK;
    QMenu* BauteilEditor1;
    QAction *Beenden2, *Abbrechen1;
    // The result of the modal run: mrOk or mrCancel.
    int ModalResult = 0;

    void SetLanguageCaptions();
    void LoadComponent(TBauteil& Component);
    void StoreComponent(TBauteil& Component);
    void RestoreComponent(TBauteil& Component);
    // The placeholders become fixed again after undo and redo (the element
    // stream does not hold the byte), and the pins get their frames and
    // waiting texts back.
    void MarkPlaceholderLabels();
    void RemovePlaceholderLabels();
    // A new pin named "K" + n ("C" + n) with the text n.
    void TB_KontaktClick();
    void TB_OKClick();
    void TB_CancelClick();
    // Shows the editor modally; its result. Tests answer through
    // ModalHandler instead of a window waiting for input.
    int ShowModal();
    static std::function<int(TBauteilEditor& Editor)> ModalHandler;

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    // The pins' waiting texts by pin name: the element stream that undo,
    // redo, cut and paste go through does not hold them.
    std::map<AnsiString, AnsiString> FPinTexts;
    void RememberPinTexts();
    // The elements as loaded (before pins showed their names): OK with an
    // unchanged drawing keeps the component's own bytes, free of the
    // rounding of moving there and back.
    QByteArray FLoadedDrawing;
    std::vector<AnsiString> FLoadedPinTexts;
    std::vector<AnsiString> PinTexts();
    std::array<TFloatPoint, 4> FLoadedDesignatorCorners{};
    std::array<TFloatPoint, 4> FLoadedValueCorners{};
    TFloatPoint FLoadedMarker;
    QEventLoop* FLoop = nullptr;
    TText* AddPlaceholder(const TText& Label, const AnsiString& Text);
    QByteArray DrawingBytes();
};

// The placeholders of the current language.
AnsiString DesignatorPlaceholder();

// Installs the component editor as the run of the component dialog.
void InstallComponentEditorRun();

} // namespace tavlo
