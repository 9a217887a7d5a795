#pragma once
// Undo snapshots of an object list. A snapshot holds, for every object,
// what a deep copy would hold (the stored fields, text, groups, the points
// of areas and tracks, the strokes of layout texts; never the selection)
// as one compact immutable record, and the links between objects (twins,
// rubber bands, route ends) by index. An object that is unchanged since the
// previous snapshot shares that snapshot's record, and a run of 64 objects
// that is unchanged shares the previous snapshot's whole run, so a history
// of small edits costs little more than one copy of the board. Whether an
// object changed is decided by comparing its content with the record,
// never by trusting a flag.
//
// Links name pads: a twin, rubber band or route end whose object is not a
// pad or SMD pad of the same list is dropped, as a link outside the list is.
// Snapshots and the objects they were taken from belong to one thread. A
// long list is compared with its records in parts on worker threads while
// the taking thread waits; records are made and counted on that thread.
#include "layout/board/Objekt.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TObjektRecordRun;

class TObjektSnapshot {
public:
    // Takes the snapshot of List. Every object of List keeps a reference to
    // its record and, unless MarkCopied is false, is marked Copied (as a
    // deep copy marks its source; an undo step replaces its sources and
    // leaves that out). Runs equal to those of Previous (a snapshot of the
    // same list, usually the one taken before) are shared with it.
    explicit TObjektSnapshot(TObjektList& List, const TObjektSnapshot* Previous = nullptr, bool MarkCopied = true);
    TObjektSnapshot(const TObjektSnapshot&) = delete;
    TObjektSnapshot& operator=(const TObjektSnapshot&) = delete;
    ~TObjektSnapshot();

    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }

    // Replaces Dest's contents by fresh deep copies of the snapshot's
    // objects, linked among themselves.
    void CopyTo(TObjektList& Dest) const;
    // Makes List hold the snapshot's objects, as CopyTo would, but keeps
    // the objects of List whose content equals their record in this
    // snapshot (they are deselected and relinked, nothing else changes).
    // Every object of List must hold the record of a snapshot taken since
    // its last change: Undo and Redo take the snapshot of the current state
    // first, which guarantees it.
    void RestoreInto(TObjektList& List) const;

    // An undo or redo step in one pass: returns the snapshot of List as it
    // is (what goes onto the other history) and makes List what RestoreInto
    // makes it.
    std::unique_ptr<TObjektSnapshot> StepInto(TObjektList& List) const;

    // Bytes this snapshot holds, counting shared records and runs in full;
    // for tests and diagnostics.
    std::int64_t RecordBytes() const;

private:
    struct TLinks {
        // (index, twin index) pairs; connection lists as index, count,
        // indices; route ends as index, start, end (-1: none).
        std::vector<std::int32_t> Twins, Connections, RouteEnds;
        friend bool operator==(const TLinks&, const TLinks&) = default;
    };
    struct TLinkCapture;
    struct TCaptured;
    // What an undo step's Take leaves for its restore: which objects hold
    // the record of their own place, and the links of the linked ones.
    struct TKept;
    TObjektSnapshot();
    // Restoring: Previous is the snapshot an undo step restores; Kept, when
    // given with it, is filled for the restore.
    void Take(TObjektList& List, const TObjektSnapshot* Previous, bool MarkCopied, bool Restoring,
              size_t& FirstMismatch, TKept* Kept = nullptr);
    TObjektRecord* Record(size_t I) const;
    void Relink(TObjektList& L) const;
    // Relink after an undo step: the objects it kept in place still hold
    // their links, which are written only where they differ.
    void RelinkKept(TObjektList& L, const TKept& Kept) const;
    // Kept (from Take, when restoring): the objects that hold the record of
    // their own place are already what a fresh copy is, but for their links.
    void RestoreFrom(TObjektList& List, size_t J, const TKept* Kept) const;

    size_t FSize = 0;
    std::vector<TObjektRecordRun*> FRuns;   // each holds one reference
    std::shared_ptr<const TLinks> FLinks;
};

// Whether O's content (as a snapshot keeps it) equals the record's.
bool ObjektMatchesRecord(const TObjekt& O, const TObjektRecord& R);
