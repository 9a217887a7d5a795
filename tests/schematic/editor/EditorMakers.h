#pragma once
// Small element makers for sheet editor tests: each element gets the
// editor's hooks and goes on top of its list.
#include "schematic/editor/Editor.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Rechteck.h"

#include <initializer_list>
#include <memory>

class TEditorMakers {
public:
    // E may still be unmade: it is only used once a maker is called.
    explicit TEditorMakers(TEditor& E) : FTarget(E) {}

    template <class T>
    T* Add(std::unique_ptr<T> E)
    {
        FTarget.InstallHooks(E.get());
        T* raw = E.get();
        FTarget.Elements.push_back(std::move(E));
        return raw;
    }
    TRechteck* Rect(float X1, float Y1, float X2, float Y2)
    {
        auto r = std::make_unique<TRechteck>();
        r->SetRect(TFloatRect(X1, Y1, X2, Y2));
        return Add(std::move(r));
    }
    TPolyline* Line(std::initializer_list<TFloatPoint> Points)
    {
        auto p = std::make_unique<TPolyline>();
        for (const TFloatPoint& q : Points) p->Points.Add(q);
        return Add(std::move(p));
    }
    TPolygon* Polygon(std::initializer_list<TFloatPoint> Points)
    {
        auto p = std::make_unique<TPolygon>();
        for (const TFloatPoint& q : Points) p->Points.Add(q);
        return Add(std::move(p));
    }
    size_t Undos() const { return FTarget.UndoSnapshots.size(); }

private:
    TEditor& FTarget;
};
