/*
 * Packs a board object into one flat, reference-counted block, compares live objects with such
 * blocks and builds objects back from them. EncodedSize, Encode, Same and Decode all walk one
 * layout in one order and recurse into children, so a change to the layout has to reach each of
 * them, and SameHead in the header too. Counts are plain integers, so references to one record
 * must not be taken or dropped on two threads at once.
 */
#include "layout/board/ObjektRecord.h"

#include "layout/board/ObjektSnapshot.h"

#include <cstring>

// ---------------------------------------------------------------- references

TObjektRecordRef::TObjektRecordRef(const TObjektRecordRef& Other) : FRec(Other.FRec)
{
    if (FRec) ++FRec->Refs;
}

TObjektRecordRef& TObjektRecordRef::operator=(const TObjektRecordRef& Other)
{
    // Counted up before Reset: when both sides name the same record, releasing first could free it
    // while it is still needed.
    if (Other.FRec) ++Other.FRec->Refs;
    Reset();
    FRec = Other.FRec;
    return *this;
}

TObjektRecordRef& TObjektRecordRef::operator=(TObjektRecordRef&& Other) noexcept
{
    // The reference changes hands without touching the count. Moved onto itself, the object would
    // drop its own record.
    if (this != &Other) {
        Reset();
        FRec = Other.FRec;
        Other.FRec = nullptr;
    }
    return *this;
}

void TObjektRecordRef::Reset()
{
    ReleaseRecord(FRec);
    FRec = nullptr;
}

// ---------------------------------------------------------------- bytes

using namespace ObjektRecordBytes;

namespace {

// Has to match what Encode writes to the byte, as Encode checks no bounds. A track with two
// points, one group and no text takes kHeadSize + 16 + 4 bytes.
size_t EncodedSize(const TObjekt& O)
{
    size_t n = kHeadSize + 4 * O.Groups.size() + O.Text.size();
    if (kKeepsPoints[O.Kind]) n += sizeof(TPoint) * O.Points.size();
    if (kKeepsChildren[O.Kind])
        for (const auto& c : O.Children) n += EncodedSize(*c);
    return n;
}

// Lists that a kind does not keep count as zero, so Encode skips them even when they are filled.
// SameHead relies on this order.
void Counts(const TObjekt& O, std::uint32_t (&C)[4])
{
    C[0] = static_cast<std::uint32_t>(kKeepsPoints[O.Kind] ? O.Points.size() : 0);
    C[1] = static_cast<std::uint32_t>(O.Groups.size());
    C[2] = static_cast<std::uint32_t>(O.Text.size());
    C[3] = static_cast<std::uint32_t>(kKeepsChildren[O.Kind] ? O.Children.size() : 0);
}

unsigned char* Encode(const TObjekt& O, unsigned char* P)
{
    const unsigned char* f = FieldBytes(O);
    for (size_t w = 0; w < kFieldsSize / 8; ++w) {
        std::uint64_t v;
        std::memcpy(&v, f + 8 * w, 8);
        // SameHead masks only the live object, so the record's bytes must already be zero here.
        v &= kKept.Words[w];
        std::memcpy(P + 8 * w, &v, 8);
    }
    P += kFieldsSize;
    std::uint32_t c[4];
    Counts(O, c);
    std::memcpy(P, c, sizeof c);
    P += sizeof c;
    if (c[0]) {
        std::memcpy(P, O.Points.data(), sizeof(TPoint) * c[0]);
        P += sizeof(TPoint) * c[0];
    }
    if (c[1]) {
        std::memcpy(P, O.Groups.data(), 4 * c[1]);
        P += 4 * c[1];
    }
    if (c[2]) {
        std::memcpy(P, O.Text.data(), c[2]);
        P += c[2];
    }
    for (std::uint32_t i = 0; i < c[3]; ++i) P = Encode(*O.Children[i], P);
    return P;
}

} // namespace

namespace ObjektRecordBytes {

// The group ids, text and children of O after its head.
bool SameRest(const TObjekt& O, const unsigned char*& P, const unsigned char* End, size_t Children)
{
    // SameHead has already matched the counts and the room left, so O's own sizes are valid for
    // the record too.
    if (!O.Groups.empty()) {
        if (!EqualBytes(O.Groups.data(), P, 4 * O.Groups.size())) return false;
        P += 4 * O.Groups.size();
    }
    if (!O.Text.empty()) {
        if (!EqualBytes(O.Text.data(), P, O.Text.size())) return false;
        P += O.Text.size();
    }
    for (size_t i = 0; i < Children; ++i)
        if (!Same(*O.Children[i], P, End)) return false;
    return true;
}

// Whether O's content equals the record bytes from P on (End: their end);
// P moves past O's part.
bool Same(const TObjekt& O, const unsigned char*& P, const unsigned char* End)
{
    size_t points, rest, children;
    if (!SameHead(O, P, End - P, points, rest, children)) return false;
    P += kHeadSize + sizeof(TPoint) * points;
    return (rest == 0 && children == 0) || SameRest(O, P, End, children);
}

} // namespace ObjektRecordBytes

TObjektRecord* NewRecord(const TObjekt& O)
{
    const size_t size = EncodedSize(O);
    // Header and bytes share one raw allocation, matching the plain operator delete in
    // ReleaseRecord.
    void* mem = ::operator new(sizeof(TObjektRecord) + size);
    auto* r = new (mem) TObjektRecord{1, static_cast<std::uint32_t>(size)};
    Encode(O, r->Data());
    return r;
}

namespace {

std::unique_ptr<TObjekt> Decode(const unsigned char*& P)
{
    auto o = std::make_unique<TObjekt>();
    TObjektFields& fields = *o;
    std::memcpy(static_cast<void*>(&fields), P, kFieldsSize);
    P += kFieldsSize;
    std::uint32_t c[4];
    std::memcpy(c, P, sizeof c);
    P += sizeof c;
    o->Points.resize(c[0]);
    if (c[0]) std::memcpy(o->Points.data(), P, sizeof(TPoint) * c[0]);
    P += sizeof(TPoint) * c[0];
    o->Groups.resize(c[1]);
    if (c[1]) std::memcpy(o->Groups.data(), P, 4 * c[1]);
    P += 4 * c[1];
    o->Text.assign(reinterpret_cast<const char*>(P), c[2]);
    P += c[2];
    o->Children.reserve(c[3]);
    for (std::uint32_t i = 0; i < c[3]; ++i) o->Children.push_back(Decode(P));
    // Must follow the copy of the fields, which brought in the record's zeros for these bytes.
    ObjektResetRunTimeBytes(*o);
    return o;
}

} // namespace

std::unique_ptr<TObjekt> DecodeRecord(TObjektRecord* R)
{
    const unsigned char* p = R->Data();
    auto o = Decode(p);
    // TObjektRecordRef takes over a reference without counting it, so the object's share is added
    // first. Decoded children get no record of their own.
    ++R->Refs;
    o->UndoRecord = TObjektRecordRef(R);
    return o;
}

bool ObjektMatchesRecord(const TObjekt& O, const TObjektRecord& R) { return SameAsRecord(O, &R); }
