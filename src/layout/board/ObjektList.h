#pragma once
// Object lists and their deep copies. A list owns its objects; the links
// between objects (twins, rubber-band connections, the pads at the ends of
// routed tracks) are plain pointers to pads of the same list, and every
// copy makes them point to the copies, by index. A link that points outside
// the list it is copied from, or to anything but a pad, is dropped, never
// followed.
#include "layout/board/Objekt.h"

#include <memory>

// Releases every object of the list and empties it.
void FreeObjektList(TObjektList& List);

// Deep copy of one object into a fresh record: the stored fields (the twin
// still naming the source's partner), text, points, children, groups, the
// connection entries and route ends as they are (relinked afterwards). The
// source is marked `Copied`.
void CopyObjekt(TObjekt& Source, TObjekt& Dest);
std::unique_ptr<TObjekt> CopyObjekt(TObjekt& Source);

// Replaces Dest's contents by deep copies of every Source object, with no
// selection, and joins the copies' twins, connections and route ends.
void CopyObjektList(TObjektList& Dest, TObjektList& Source);

// After copies of some Source objects (those marked `Copied`, in source
// order) were appended to Dest from index First on: make their connection
// entries / route ends name the copies; entries whose object was not copied
// are removed (connections) or cleared (route ends).
void RelinkConnections(const TObjektList& Source, TObjektList& Dest, int First);
void RelinkRouteEnds(const TObjektList& Source, TObjektList& Dest, int First);

// The index of an object in a list, or -1.
int IndexOfObjekt(const TObjektList& List, const TObjekt* O);
