#pragma once
// The rich-text model on the screen and on paper: into and out of the
// QTextDocument of a text window, and printed page by page on a canvas.
#include "platform/Rtf.h"
#include "platform/Types.h"

#include <functional>

class QTextDocument;
class TCanvas;

// Replaces the content of Doc by Rtf. Each block keeps the twips of its
// tabs and indents, so that a document read back gives them exactly.
void RtfToTextDocument(const TRtfDocument& Rtf, QTextDocument& Doc);
// The content of Doc (an empty document gives no paragraph).
TRtfDocument RtfFromTextDocument(const QTextDocument& Doc);

// Prints Rtf on Canvas (device units, its resolution LogPixelsX/Y) inside
// Page: lines too long for the page are broken at blanks and continue at
// the paragraph's indent; a line that does not fit below calls NewPage
// (false ends the printing, as does a failed page) and goes on at the top.
// True when every line was printed.
bool PrintRtf(TCanvas& Canvas, const TRtfDocument& Rtf, const TRect& Page, const std::function<bool()>& NewPage);
