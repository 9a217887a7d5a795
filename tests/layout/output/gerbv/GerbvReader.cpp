/*
 * Parses and renders photoplot and drill files with libgerbv and hands the result back as plain
 * structs in 1/100 mm. The photoplot reader parses the file directly, while the renderer and the
 * drill reader open it as a layer of a temporary project. All three walk or draw libgerbv's image,
 * copy out what they need and destroy it before returning, so callers never hold a library
 * pointer. A file that cannot be opened gives Loaded false or an empty picture.
 */
#include "GerbvReader.h"

#include <gerbv.h>

#include <cmath>

namespace {

// libgerbv reports lengths in inches; an inch is 25.4 mm, so 2540 hundredths.
constexpr double UnitsPerInch = 2540.0;

// Rounds to the nearest unit, because a coordinate that went through inches may come back as
// 199.9999 and truncation would make 199 of it.
long long Units(double Inches) { return static_cast<long long>(std::nearbyint(Inches * UnitsPerInch)); }

TGerbvPoint Pt(double X, double Y) { return {Units(X), Units(Y)}; }

void Describe(const gerbv_image_t* Image, int Number, TGerbvPrim& P)
{
    // The number is checked before it indexes the table, and an empty slot counts as unknown too:
    // both give '?' with the sizes left at 0.
    const gerbv_aperture_t* a = Number >= 0 && Number < APERTURE_MAX ? Image->aperture[Number] : nullptr;
    if (!a) {
        P.Aperture = '?';
        return;
    }
    switch (a->type) {
    case GERBV_APTYPE_CIRCLE:
        P.Aperture = 'C';
        P.Width = Units(a->parameter[0]);
        break;
    case GERBV_APTYPE_RECTANGLE:
        P.Aperture = 'R';
        P.Width = Units(a->parameter[0]);
        P.Height = Units(a->parameter[1]);
        break;
    default: P.Aperture = '?'; break;
    }
}

// Polarity belongs to the layer a net points to, not to the net itself.
bool IsClear(const gerbv_net_t* N) { return N->layer && N->layer->polarity == GERBV_POLARITY_CLEAR; }

} // namespace

TGerbvResult GerbvRead(const std::string& Path)
{
    TGerbvResult r;
    gerbv_image_t* img = gerbv_create_rs274x_image_from_filename(const_cast<gchar*>(Path.c_str()));
    if (!img) return r;
    r.Loaded = true;
    const gerbv_stats_t* st = img->gerbv_stats;
    for (const gerbv_error_list_t* e = st ? st->error_list : nullptr; e; e = e->next) {
        if (!e->error_text) continue;   // the list starts with an empty entry
        if (e->type == GERBV_MESSAGE_FATAL || e->type == GERBV_MESSAGE_ERROR) r.Errors.push_back(e->error_text);
        else if (e->type == GERBV_MESSAGE_WARNING) r.Warnings.push_back(e->error_text);
    }
    // These counters are kept apart from the message list. Turning the nonzero ones into text,
    // such as "2 unknown D codes", lets a caller check Errors alone.
    if (st) {
        const std::pair<int, const char*> odd[] = {
            {st->D_error, "D code errors"}, {st->D_unknown, "unknown D codes"}, {st->G_unknown, "unknown G codes"},
            {st->M_unknown, "unknown M codes"}, {st->unknown, "unknown codes"},
        };
        for (const auto& [count, what] : odd)
            if (count) r.Errors.push_back(std::to_string(count) + " " + what);
    }
    // The slot index is the D number, so the message can name the aperture.
    for (int i = 0; i < APERTURE_MAX; ++i) {
        if (!img->aperture[i]) continue;
        ++r.ApertureCount;
        if (img->aperture[i]->unit != GERBV_UNIT_MM) r.Errors.push_back("aperture not in mm: D" + std::to_string(i));
    }
    // The first net stands for the state before the header was read.
    for (const gerbv_net_t* n = img->netlist; n; n = n->next)
        if (n->state) r.Millimetres = n->state->unit == GERBV_UNIT_MM;

    // Each pass turns one net into one primitive, except that a region swallows all nets up to its
    // end marker.
    for (const gerbv_net_t* n = img->netlist; n; n = n->next) {
        if (n->interpolation == GERBV_INTERPOLATION_PAREA_START) {
            TGerbvPrim p;
            p.Kind = TGerbvPrim::Region;
            p.Clear = IsClear(n);
            // Advances the outer loop's own pointer and stops on the end marker, which the outer
            // loop then steps over. If the list ends first, n is null and the break below keeps
            // the outer loop from following it.
            for (n = n->next; n && n->interpolation != GERBV_INTERPOLATION_PAREA_END; n = n->next) {
                // A region that opens with a move to A and draws to B and C gives A, B, C. Only
                // one that opens with a draw needs the start point added.
                if (n->aperture_state == GERBV_APERTURE_STATE_ON && p.Points.empty())
                    p.Points.push_back(Pt(n->start_x, n->start_y));
                p.Points.push_back(Pt(n->stop_x, n->stop_y));
            }
            r.Prims.push_back(std::move(p));
            if (!n) break;
            continue;
        }
        if (n->aperture_state == GERBV_APERTURE_STATE_OFF) continue;   // a move
        TGerbvPrim p;
        p.Clear = IsClear(n);
        Describe(img, n->aperture, p);
        if (n->aperture_state == GERBV_APERTURE_STATE_FLASH) {
            p.Kind = TGerbvPrim::Flash;
            p.Points = {Pt(n->stop_x, n->stop_y)};
        } else if (n->interpolation == GERBV_INTERPOLATION_CCW_CIRCULAR ||
                   n->interpolation == GERBV_INTERPOLATION_CW_CIRCULAR) {
            p.Kind = TGerbvPrim::Arc;
            p.Clockwise = n->interpolation == GERBV_INTERPOLATION_CW_CIRCULAR;
            p.Points = {Pt(n->start_x, n->start_y), Pt(n->stop_x, n->stop_y)};
            // The centre goes in third; without a circle segment the arc keeps just its two ends.
            if (n->cirseg) p.Points.push_back(Pt(n->cirseg->cp_x, n->cirseg->cp_y));
        } else {
            p.Kind = TGerbvPrim::Draw;
            p.Points = {Pt(n->start_x, n->start_y), Pt(n->stop_x, n->stop_y)};
        }
        r.Prims.push_back(std::move(p));
    }
    // The messages were copied into std::string, so they survive the image.
    gerbv_destroy_image(img);
    return r;
}

std::vector<std::uint8_t> GerbvRender(const std::string& Path, double PixelsPerUnit, double Left, double Bottom,
                                      int W, int H)
{
    std::vector<std::uint8_t> out;
    gerbv_project_t* project = gerbv_create_project();
    gerbv_open_layer_from_filename(project, const_cast<gchar*>(Path.c_str()));
    if (project->last_loaded < 0 || !project->file[0] || !project->file[0]->image) {
        gerbv_destroy_project(project);
        return out;
    }
    gerbv_fileinfo_t* layer = project->file[0];
    layer->color.red = layer->color.green = layer->color.blue = 0;
    layer->alpha = 65535;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    // Left transparent: clear polarity clears to transparent, so coverage is
    // read from the alpha channel.
    cairo_t* cr = cairo_create(surface);
    gerbv_render_info_t info{};
    // The library wants pixels per inch: 0.1 pixels per unit become 254. The corner below is
    // converted to inches likewise.
    info.scaleFactorX = info.scaleFactorY = PixelsPerUnit * UnitsPerInch;
    info.lowerLeftX = Left / UnitsPerInch;
    info.lowerLeftY = Bottom / UnitsPerInch;
    info.renderType = GERBV_RENDER_TYPE_CAIRO_NORMAL;
    info.displayWidth = W;
    info.displayHeight = H;
    gerbv_render_layer_to_cairo_target(cr, layer, &info);
    // Cairo may hold back drawing; the flush is required before the pixels are read directly.
    cairo_surface_flush(surface);

    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.resize(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // ARGB32 is a native-endian 32-bit word with alpha in the top byte. Rows are stepped
            // by the stride, which may exceed W * 4. Opaque alpha 255 becomes grey 0, untouched 0
            // becomes 255.
            const std::uint32_t px = *reinterpret_cast<const std::uint32_t*>(data + y * stride + x * 4);
            out[static_cast<std::size_t>(y) * W + x] = static_cast<std::uint8_t>(255 - (px >> 24));
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    gerbv_destroy_project(project);
    return out;
}

TGerbvDrill GerbvReadDrill(const std::string& Path)
{
    TGerbvDrill r;
    gerbv_project_t* project = gerbv_create_project();
    // Opening through a project lets libgerbv detect the file type itself, which gives IsDrill its
    // meaning.
    gerbv_open_layer_from_filename(project, const_cast<gchar*>(Path.c_str()));
    if (project->last_loaded < 0 || !project->file[0] || !project->file[0]->image) {
        gerbv_destroy_project(project);
        return r;
    }
    r.Loaded = true;
    const gerbv_image_t* img = project->file[0]->image;
    r.IsDrill = img->layertype == GERBV_LAYERTYPE_DRILL;
    const gerbv_drill_stats_t* st = img->drill_stats;
    for (const gerbv_error_list_t* e = st ? st->error_list : nullptr; e; e = e->next) {
        if (!e->error_text) continue;
        if (e->type == GERBV_MESSAGE_FATAL || e->type == GERBV_MESSAGE_ERROR) r.Errors.push_back(e->error_text);
    }
    if (st) {
        const std::pair<int, const char*> odd[] = {
            {st->G_unknown, "unknown G codes"}, {st->M_unknown, "unknown M codes"}, {st->unknown, "unknown codes"},
        };
        for (const auto& [count, what] : odd)
            if (count) r.Errors.push_back(std::to_string(count) + " " + what);
    }
    for (const gerbv_net_t* n = img->netlist; n; n = n->next) {
        if (n->aperture_state != GERBV_APERTURE_STATE_FLASH) continue;
        const gerbv_aperture_t* a =
            n->aperture >= 0 && n->aperture < APERTURE_MAX ? img->aperture[n->aperture] : nullptr;
        // A hole whose tool is not defined is kept with diameter -1, so it still counts but
        // matches no real diameter.
        r.Holes.push_back({Units(n->stop_x), Units(n->stop_y), a ? Units(a->parameter[0]) : -1});
    }
    gerbv_destroy_project(project);
    return r;
}
