#pragma once
// A group (type 6): other elements held together and treated as one.
// Every operation is passed on to the children; groups nest.
#include "schematic/objects/Element.h"

#include <vector>

class TKontakt;

class TGruppe : public TElement {
public:
    // Owned, in painting order.
    TElementList Children;

    TGruppe();

    bool HitTest(TCanvas& Canvas, int X, int Y) override;
    TRegion GetRegion(TCanvas& Canvas, bool Wide) override;
    void Draw(TCanvas& Canvas) override;
    void MoveBy(const TFloatPoint& D) override;
    void GetBounds(TCanvas& Canvas, TFloatRect& R) override;
    void GetDeviceRect(TCanvas& Canvas, TRect& R) override;
    void Scale(const TFloatPoint& C, double FX, double FY) override;
    void Shear(const TFloatPoint& C, double KX, double KY) override;
    void Rotate(const TFloatPoint& C, double Angle) override;
    void MirrorH(const TFloatPoint& C) override;
    void MirrorV(const TFloatPoint& C) override;
    // The record is the nested element list of the children only.
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void SetSelected(bool Value) override;
    // The group's own flag and every child's.
    void SetBackground(bool Value) override;
    void SetColor(TColor Color) override;
    // The first child's reference point, moved up and to the left by the
    // later ones; P stays as it was for a group without children.
    void GetRefPoint(TFloatPoint& P) override;
    bool SnapToPoint(TFloatPoint& P) override;
    void GetConnectionPoints(TPointPtrList& List) override;

    // The first child hit, searching child groups for their hit member;
    // nullptr when nothing is hit.
    TElement* ElementAt(TCanvas& Canvas, int X, int Y);
    // The group's reference point minus the insertion point of its first
    // direct component child; (0, 0) without one.
    void GetComponentOffset(TFloatPoint& P);
};

// Every pin in List, searching nested groups but not the symbols of
// components. The pointers are not owned.
std::vector<TKontakt*> CollectKontakte(const TElementList& List);
