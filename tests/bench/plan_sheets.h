#pragma once
// Synthetic construction sheets for the plan benchmarks: ARCH D pages (36 by
// 24 inches) of vector drawing as architects' programs write them: walls as
// double lines, door swings, hatched areas, dimension strings and room
// names. "Medium" is a floor plan of some ten thousand paths, "dense" adds a
// fine grid of hatches and notes for several tens of thousands. "Lines" is a
// sheet of 200,000 line segments, each stroked on its own as drawing programs
// export them (walls, duct runs, hatching). A plan of a given size repeats
// dense sheets, each drawn with other numbers, until the file reaches that
// size. "Blank" is the sheet with nothing drawn on it: what a paint costs
// before the drawing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace brevan::bench {

enum class Sheet { Medium, Dense, Lines, Blank };

inline constexpr int kLineSegments = 200000;

// A number of the content stream: two decimals, a point whatever the locale.
inline std::string fmt(double v) {
    char b[32];
    const auto res = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 2);
    return std::string(b, res.ptr);
}

// The line sheet's content: kLineSegments segments, each "m l S". Long runs
// on a grid (walls, ducts) take a tenth; the rest are short strokes of
// hatching and fixtures scattered over the drawing area.
inline std::string lineSheetContent(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const double W = 36 * 72, H = 24 * 72;
    std::string s;
    s.reserve(static_cast<std::size_t>(kLineSegments) * 36);
    s += "0 G 0.5 w 1 J\n";
    for (int k = 0; k < kLineSegments; ++k) {
        double x0, y0, x1, y1;
        if (k % 10 == 0) {
            // a run along the grid, horizontal or vertical
            const double along = 36 + u(rng) * (W - 72), across = 36 + u(rng) * (H - 72), len = 40 + 400 * u(rng);
            if (k % 20 == 0) {
                x0 = along, y0 = across, x1 = std::min(W - 36, along + len), y1 = across;
            } else {
                x0 = x1 = along, y0 = across, y1 = std::min(H - 36, across + len);
            }
        } else {
            const double a = u(rng) * 6.283185307179586, len = 3 + 25 * u(rng);
            x0 = 36 + u(rng) * (W - 72), y0 = 36 + u(rng) * (H - 72);
            x1 = std::clamp(x0 + len * std::cos(a), 36.0, W - 36),
            y1 = std::clamp(y0 + len * std::sin(a), 36.0, H - 36);
        }
        s += fmt(x0) + " " + fmt(y0) + " m " + fmt(x1) + " " + fmt(y1) + " l S\n";
    }
    return s;
}

// The content stream of one sheet (points, origin bottom-left).
inline std::string sheetContent(Sheet kind, unsigned seed) {
    if (kind == Sheet::Lines) return lineSheetContent(seed);
    if (kind == Sheet::Blank) return "";
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    const double W = 36 * 72, H = 24 * 72;
    std::string s;
    s.reserve(kind == Sheet::Dense ? 6 << 20 : 1 << 20);
    // border and title block
    s += "0 G 2 w 36 36 " + fmt(W - 72) + " " + fmt(H - 72) + " re S\n";
    s += "1 w " + fmt(W - 360) + " 36 324 180 re S\n";
    s += "BT /F1 18 Tf " + fmt(W - 340) + " 180 Td (SHEET A" + std::to_string(100 + seed % 900) + ") Tj ET\n";
    // rooms: a grid of walls as double lines with door swings and names
    const int cols = kind == Sheet::Dense ? 40 : 32, rows = kind == Sheet::Dense ? 26 : 20;
    const double cw = (W - 500) / cols, ch = (H - 200) / rows;
    s += "0.6 w\n";
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const double x = 60 + c * cw, y = 100 + r * ch;
            for (double off : {0.0, 4.0}) {
                s += fmt(x + off) + " " + fmt(y + off) + " m " + fmt(x + cw - off) + " " + fmt(y + off) + " l " +
                     fmt(x + cw - off) + " " + fmt(y + ch - off) + " l S\n";
            }
            // a door and its swing
            const double d = 18 + 6 * u(rng);
            s += fmt(x + 10) + " " + fmt(y + 4) + " m " + fmt(x + 10) + " " + fmt(y + 4 + d) + " l S\n";
            s += fmt(x + 10 + d) + " " + fmt(y + 4) + " m " + fmt(x + 10 + d) + " " + fmt(y + 4 + d * 0.55) + " " +
                 fmt(x + 10 + d * 0.55) + " " + fmt(y + 4 + d) + " " + fmt(x + 10) + " " + fmt(y + 4 + d) + " c S\n";
            // dimension ticks
            for (int k = 0; k < 4; ++k) {
                const double tx = x + k * cw / 4;
                s += fmt(tx) + " " + fmt(y - 6) + " m " + fmt(tx + 3) + " " + fmt(y - 3) + " l S\n";
            }
            s += "BT /F1 5 Tf " + fmt(x + cw / 3) + " " + fmt(y + ch / 2) + " Td (RM " +
                 std::to_string(r * cols + c + 100) + ") Tj ET\n";
            // hatched areas (stairs, shafts, wet rooms)
            if (kind == Sheet::Dense || (r + c) % 3 == 0) {
                s += "0.2 w 0.4 G\n";
                const int n = kind == Sheet::Dense ? 14 : 8;
                for (int k = 1; k < n; ++k) {
                    const double t = k * (cw - 8) / n;
                    s += fmt(x + 4 + t) + " " + fmt(y + 4) + " m " + fmt(x + 4) + " " + fmt(y + 4 + t * ch / cw) +
                         " l S\n";
                }
                s += "0.6 w 0 G\n";
            }
        }
    if (kind == Sheet::Dense) {
        // general notes: many short lines of text
        s += "BT /F1 4 Tf\n";
        for (int k = 0; k < 600; ++k)
            s += "1 0 0 1 " + fmt(W - 350) + " " + fmt(230 + k * 2.2) + " Tm (NOTE " + std::to_string(k) +
                 ": PROVIDE GYP BD TO U/S OF DECK, TAPE AND FINISH LEVEL 4) Tj\n";
        s += "ET\n";
        // furniture and fixtures: small curves everywhere
        for (int k = 0; k < 8000; ++k) {
            const double x = 60 + u(rng) * (W - 520), y = 100 + u(rng) * (H - 220), r = 2 + 4 * u(rng);
            s += fmt(x + r) + " " + fmt(y) + " m " + fmt(x + r) + " " + fmt(y + r) + " " + fmt(x) + " " + fmt(y + r) +
                 " " + fmt(x - r) + " " + fmt(y) + " c S\n";
        }
    }
    return s;
}

// A PDF of sheets; with targetBytes, dense sheets are added until the file
// is that large (at least one sheet).
inline std::string planPdf(Sheet kind, std::size_t targetBytes = 0) {
    std::string out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets(3, 0);
    std::vector<std::string> pages;
    auto add = [&](int number, const std::string& body) {
        if (offsets.size() <= static_cast<std::size_t>(number)) offsets.resize(static_cast<std::size_t>(number) + 1, 0);
        offsets[static_cast<std::size_t>(number)] = out.size();
        out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    add(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    int next = 4;
    unsigned seed = 1;
    do {
        const std::string content = sheetContent(kind, seed++);
        const int contentObj = next++, pageObj = next++;
        add(contentObj, "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        add(pageObj,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 2592 1728] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                std::to_string(contentObj) + " 0 R >>");
        pages.push_back(std::to_string(pageObj) + " 0 R");
    } while (out.size() < targetBytes);
    add(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string kids;
    for (const std::string& p : pages) kids += p + " ";
    add(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f\r\n";
    for (std::size_t i = 1; i < offsets.size(); ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", offsets[i]);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace brevan::bench
