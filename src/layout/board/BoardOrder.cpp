/*
 * Moves one board by applying the same rotation to four lists that share the board index, after
 * working out where the current board will land.
 */
#include "layout/board/BoardOrder.h"

#include <algorithm>

namespace {

template <typename T>
void MoveEntry(std::vector<T>& List, size_t From, size_t To)
{
    // Moving 1 to 3 turns A B C D into A C D B; the other branch rotates the opposite way.
    if (From < To) std::rotate(List.begin() + From, List.begin() + From + 1, List.begin() + To + 1);
    else std::rotate(List.begin() + To, List.begin() + From, List.begin() + From + 1);
}

} // namespace

void MoveBoardEntry(TLayoutDocument& Doc, int From, int To)
{
    const int n = static_cast<int>(Doc.Platinen.size());
    if (From < 0 || From >= n || To < 0 || To >= n || From == To) return;
    // The current board, followed through the move.
    const int current = Doc.CurrentBoard;
    int follows = current;
    // Moving board 0 to 2 while 1 is current makes the current index 0.
    if (current == From) follows = To;
    else if (From < current && current <= To) follows = current - 1;
    else if (To <= current && current < From) follows = current + 1;
    const auto f = static_cast<size_t>(From), t = static_cast<size_t>(To);
    MoveEntry(Doc.Platinen, f, t);
    MoveEntry(Doc.BoardUndoLists, f, t);
    MoveEntry(Doc.BoardRedoLists, f, t);
    MoveEntry(Doc.BoardZoomHistories, f, t);
    // The lists themselves did not move in memory; only the index changes.
    if (current >= 0) Doc.MakeBoardCurrent(follows);
}
