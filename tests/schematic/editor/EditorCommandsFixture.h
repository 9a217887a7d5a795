#pragma once
// A sheet editor at zoom 1 (a widget pixel is a world unit) on a host that
// notes the mouse grab and the posted mouse moves, with grid and
// connection snapping off, the clipboard emptied and message boxes
// answered; with the element makers.
#include "EditorMakers.h"
#include "platform/Messages.h"
#include "schematic/editor/Editor.h"
#include "schematic/objects/Bauteil.h"
#include "schematic/objects/ElementSettings.h"
#include "schematic/objects/Gruppe.h"
#include "schematic/objects/LPunkt.h"
#include "schematic/objects/Polyline.h"
#include "schematic/objects/Polygon.h"
#include "schematic/objects/Rechteck.h"
#include "schematic/objects/Text.h"

#include <QClipboard>
#include <QGuiApplication>

#include <string>
#include <vector>

class TCommandsHost : public TFixedViewHost {
public:
    TCommandsHost() { Client = QSize(1200, 900); }
    bool Grabbed = false;
    std::vector<QPoint> Posted;
    void GrabMouse(bool On) override { Grabbed = On; }
    void PostMouseMove(const QPoint& At) override { Posted.push_back(At); }
};

struct TCommandsFixture : TEditorMakers {
    TCommandsHost Host;
    TEditor Editor;
    TScriptedMessages Messages;
    Byte SavedGridSnap = GridSnap;
    Byte SavedConnectionSnap = ConnectionSnap;
    Byte SavedMoveEnds = MoveConnectedEnds;

    TCommandsFixture() : TEditorMakers(Editor)
    {
        GridSnap = 0;
        ConnectionSnap = 0;
        MoveConnectedEnds = 0;
        QGuiApplication::clipboard()->clear();
        Editor.SetHost(&Host);
        Editor.SetZoom(1);
        // The main window's answer to the end of a tool.
        Editor.OnToolDone = [](TEditor* E) { E->ToolMode = 0; };
    }
    ~TCommandsFixture()
    {
        Editor.SetHost(nullptr);
        GridSnap = SavedGridSnap;
        ConnectionSnap = SavedConnectionSnap;
        MoveConnectedEnds = SavedMoveEnds;
    }

    TBauteil* Component(const std::string& Prefix, int Number, float X)
    {
        auto b = std::make_unique<TBauteil>();
        auto line = std::make_unique<TPolyline>();
        line->Points.Add(TFloatPoint(X, 200));
        line->Points.Add(TFloatPoint(X, 300));
        b->Symbol->Children.push_back(std::move(line));
        b->Prefix = Prefix;
        b->AutoNumber = 1;
        b->SetNumber(Number);
        return Add(std::move(b));
    }
    void Select(std::initializer_list<TElement*> L)
    {
        for (TElement* e : L) Editor.SetElementSelected(e, true);
        Editor.ShowSelectionFrame();
    }
    std::vector<TElement*> Order() const
    {
        std::vector<TElement*> v;
        for (const auto& e : Editor.Elements) v.push_back(e.get());
        return v;
    }
};
