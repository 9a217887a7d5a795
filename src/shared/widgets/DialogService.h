#pragma once
// Modal dialogs are shown through one service, as message boxes are: the
// program shows them with exec, tests answer them by script without a
// window ever waiting for input. The same goes for the choosers the
// program opens: a file to open, a font and a colour.
#include "platform/Messages.h"
#include "shared/CustomColors.h"
#include "platform/Types.h"

#include <QDialog>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

// What an open-file chooser is asked for. Filter is written as pairs of
// description and patterns, each separated by "|"
// ("Bitmaps (*.BMP;*.JPG)|*.BMP;*.JPG;*.JPEG"); patterns match file names
// whatever their letter case.
struct TOpenFileRequest {
    QString Title;
    QString Filter;
    QString DefaultExt;   // "*.BMP": added to a name typed without one
    QString InitialDir;   // empty: wherever the chooser starts
    int FilterIndex = 1;  // the filter pair shown first, counted from 1
    QString FileName;     // the name proposed (save choosers)
    bool Save = false;    // a name to save under: the folder must exist
    bool AskOverwrite = true; // save choosers: ask before an existing file is replaced
};

// The font a font chooser shows and gives back: family, style, colour.
// The size is fixed; the height is set elsewhere.
struct TFontChoice {
    QString Name;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TColor Color = 0;
    int Size = 24;
    friend bool operator==(const TFontChoice&, const TFontChoice&) = default;
};

class TDialogService {
public:
    // Fills in or reads the dialog as the user would and returns its modal
    // result (mrOk, mrCancel, ...).
    using Handler = std::function<int(QDialog& Dialog)>;
    // The chosen file's name, empty when cancelled.
    using FileHandler = std::function<QString(const TOpenFileRequest& Request)>;
    // Changes Font to the user's choice and returns true, or false when
    // cancelled (Font as it was).
    using FontHandler = std::function<bool(TFontChoice& Font)>;
    // Changes Color to the user's choice and returns true, or false when
    // cancelled (Color as it was). Custom holds the chooser's sixteen
    // custom colours and takes back what the user did to them, whether
    // the choice was confirmed or not.
    using ColorHandler = std::function<bool(TColor& Color, TCustomColors& Custom)>;

    // Shows Dialog modally; the modal result, mrCancel when the dialog was
    // closed without a button.
    static int Execute(QDialog& Dialog);
    static void SetHandler(Handler H);
    static const Handler& GetHandler();

    // An existing file to open, or with Request.Save a name to save under;
    // empty when the user cancelled.
    static QString OpenFileName(const TOpenFileRequest& Request, QWidget* Parent = nullptr);
    // A file to write, asking before an existing one is replaced; empty
    // when the user cancelled. Answered by the same handler as
    // OpenFileName, with Request.Save set.
    static QString SaveFileName(const TOpenFileRequest& Request, QWidget* Parent = nullptr);
    static void SetFileHandler(FileHandler H);
    static const FileHandler& GetFileHandler();

    // Language: the byte of the program's texts (0 German, 1 English,
    // 2 French).
    static bool ChooseFont(TFontChoice& Font, int Language, QWidget* Parent = nullptr);
    static void SetFontHandler(FontHandler H);
    static const FontHandler& GetFontHandler();

    static bool ChooseColor(TColor& Color, TCustomColors& Custom, QWidget* Parent = nullptr);
    static void SetColorHandler(ColorHandler H);
    static const ColorHandler& GetColorHandler();
};

// The chooser's form of a filter: "Description (pattern pattern ...)" per
// pair, each letter of a pattern matching either case (*.[bB][mM][pP]).
QString QtNameFilters(const QString& Filter);

// Test helper: answers the next dialogs, file, font and colour choosers
// from queues (Cancel when empty) and keeps what each was asked.
class TScriptedDialogs {
public:
    TScriptedDialogs();
    ~TScriptedDialogs();
    TScriptedDialogs(const TScriptedDialogs&) = delete;
    TScriptedDialogs& operator=(const TScriptedDialogs&) = delete;
    void Answer(TDialogService::Handler A) { FAnswers.push_back(std::move(A)); }
    // The file chosen next; an empty name cancels.
    void AnswerFile(const QString& FileName) { FFiles.push_back(FileName); }
    void AnswerFont(TDialogService::FontHandler A) { FFonts.push_back(std::move(A)); }
    void AnswerColor(TDialogService::ColorHandler A) { FColors.push_back(std::move(A)); }
    // The colour chosen next, custom colours untouched.
    void AnswerColor(TColor C)
    {
        AnswerColor([C](TColor& Color, TCustomColors&) {
            Color = C;
            return true;
        });
    }
    const std::vector<QString>& Shown() const { return FShown; }
    const std::vector<TOpenFileRequest>& FileRequests() const { return FFileRequests; }
    int FontRequests() const { return FFontRequests; }
    // The colour each colour chooser started with.
    const std::vector<TColor>& ColorRequests() const { return FColorRequests; }

private:
    TDialogService::Handler FPrevious;
    TDialogService::FileHandler FPreviousFile;
    TDialogService::FontHandler FPreviousFont;
    TDialogService::ColorHandler FPreviousColor;
    std::deque<TDialogService::Handler> FAnswers;
    std::deque<QString> FFiles;
    std::deque<TDialogService::FontHandler> FFonts;
    std::deque<TDialogService::ColorHandler> FColors;
    std::vector<TColor> FColorRequests;
    std::vector<QString> FShown;
    std::vector<TOpenFileRequest> FFileRequests;
    int FFontRequests = 0;
};
