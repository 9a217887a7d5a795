#pragma once
// A wide pen's stroke is built by the painter's stroker at every vertex of
// the figure (a round join is an arc), also where the figure lies far
// outside the area being painted: a large circle at a high zoom, of which
// the view shows a small arc, cost hundreds of joins per repaint.
//
// The stroke of a straight figure is the sum of one piece per segment (the
// band along it), one per vertex (the join) and the caps, each closed and
// lying within the pen's reach of its segment or vertex. The scan converter
// adds up crossings, so pieces that stay out of the painted area change no
// pixel in it. A segment whose piece and end joins stay out may go: the
// parts on either side of it become figures of their own, whose new caps
// lie just as far out, and the pixels inside come out identical. A part is
// never left with a single segment: the painter draws a path of single
// segments as separate lines, not as a stroke.
#include <QPainterPath>
#include <QRectF>

// The parts of Path (moves and straight lines only) that can reach Area
// with a pen reaching Reach device pixels from the line. Answers false
// when Path should be stroked as it is (curves, nothing to leave out, or
// values it does not trust); Out is then unspecified. An empty Out means
// nothing of the stroke reaches Area.
bool CullStrokePath(const QPainterPath& Path, double Reach, const QRectF& Area, QPainterPath& Out);
