#pragma once
// Element lists as streams hold them: the number of elements minus one
// (signed 32-bit), then per element its type code byte and its record. The
// same framing serves a sheet's elements, a group's children, the
// clipboard, library drags and undo snapshots. Also the element factory
// and the conversion of the old straight line.
#include "schematic/objects/Element.h"

#include <functional>
#include <memory>

class TLinie;
class TPolyline;

// Deepest nesting of element lists a reader accepts: the outermost list
// counts as 1, every group or component symbol inside adds one. Grouping
// by hand adds one level per command, so real drawings stay far below
// this; the bound only keeps a damaged or hostile stream from exhausting
// the stack with endless nested groups (each level costs a few stack
// frames, 256 of them well under a megabyte even with sanitizers).
constexpr int MaxElementNesting = 256;

// A new element of type Code and 127 (0 to 12), with the current
// defaults; nullptr for any other code. The caller installs the hooks.
std::unique_ptr<TElement> ElementFromType(Byte Code);

// A two-point polyline with the line's pen, fill and layer, no line ends
// and line-end size 1 (two-colour flag and second colour from the line
// defaults), carrying the line's hooks. The line is consumed.
std::unique_ptr<TPolyline> LinieToPolyline(std::unique_ptr<TLinie> Line);

// Installs the two hooks on E, and for a component also on its symbol and
// both labels.
void InstallElementHooks(TElement& E, const TElementNotify& TextChange, const TElementNotify& AfterDraw);

// Writes the elements of List (only those that Filter accepts, when given)
// as an element list.
void WriteElementList(TStream& Stream, const TElementList& List,
                      const std::function<bool(const TElement&)>& Filter = {});
// The same, showing each element of List (written or not) to Visit just
// before its record is written: a caller that has to look at every element
// anyway does so while the element is in the cache.
void WriteElementListVisiting(TStream& Stream, const TElementList& List, const std::function<void(TElement&)>& Visit,
                              const std::function<bool(const TElement&)>& Filter = {});

// Reads one element list and appends its elements to List, each with the
// two hooks installed. Old straight lines come back as polylines; circles
// without points, polylines with fewer than two points and groups or
// component symbols without children are damaged elements and are left
// out. A damaged stream (unknown type code, counts or lengths beyond the
// bytes left, nesting deeper than MaxElementNesting, a premature end)
// raises EReadError and leaves List as it was.
void ReadElementList(TStream& Stream, TElementList& List, const TElementNotify& TextChange,
                     const TElementNotify& AfterDraw);
