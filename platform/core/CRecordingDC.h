// CRecordingDC: a device context that draws nothing and records every primitive with the pen,
// brush and background mode in force, in logical coordinates. Drawing tests read the record.
#pragma once

#include "platform/core/CDC.h"

#include <string>
#include <vector>

// Turns each drawing hook into one entry of a list, so that a test can check what was drawn, in
// what order and with which tools, without looking at pixels. Every override copies the pen, brush
// and background mode current at that moment, so a later change of tool leaves earlier entries as
// they were. Entries pile up until Clear.
class CRecordingDC : public CDC {
public:
    enum class Kind { Line, Rectangle, Ellipse, PatBlt, BitBlt, Label };

    // The overrides fill a Call by position, so the order of these fields must match their
    // initialiser lists.
    struct Call {
        Kind kind;
        CRect rect; // Line: (from.x, from.y, to.x, to.y); PatBlt/BitBlt: (x, y, width, height)
        CPen pen;
        CBrush brush;
        int bkMode;
        std::uint32_t rop = 0;
        CPoint source;    // BitBlt only
        std::string text; // Label only; rect is (centre.x, centre.y, centre.x, centre.y)
    };

    const std::vector<Call>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

protected:
    void DoLine(CPoint from, CPoint to) override {
        // The ends stay in drawing order: a line from (5, 5) to (2, 9) gives left 5 and right 2,
        // hence Width() -3.
        m_calls.push_back({Kind::Line,
                           CRect(from, to),
                           GetCurrentPen(),
                           GetCurrentBrush(),
                           GetBkMode(),
                           0,
                           {},
                           {}});
    }
    void DoRectangle(const CRect& r) override {
        m_calls.push_back(
            {Kind::Rectangle, r, GetCurrentPen(), GetCurrentBrush(), GetBkMode(), 0, {}, {}});
    }
    void DoEllipse(const CRect& r) override {
        m_calls.push_back(
            {Kind::Ellipse, r, GetCurrentPen(), GetCurrentBrush(), GetBkMode(), 0, {}, {}});
    }
    void DoPatBlt(int x, int y, int width, int height, std::uint32_t rop) override {
        // Width and height land in right and bottom: 100 by 50 at (10, 20) is kept as right 100,
        // bottom 50, so Width() answers 90.
        m_calls.push_back({Kind::PatBlt,
                           CRect(x, y, width, height),
                           GetCurrentPen(),
                           GetCurrentBrush(),
                           GetBkMode(),
                           rop,
                           {},
                           {}});
    }
    bool DoBitBlt(int x, int y, int width, int height, CDC*, int xSrc, int ySrc,
                  std::uint32_t rop) override {
        // The source context is not recorded, only the point in it.
        m_calls.push_back({Kind::BitBlt,
                           CRect(x, y, width, height),
                           GetCurrentPen(),
                           GetCurrentBrush(),
                           GetBkMode(),
                           rop,
                           CPoint(xSrc, ySrc),
                           {}});
        return true;
    }

    void DoLabel(CPoint centre, const std::string& text) override {
        m_calls.push_back({Kind::Label,
                           CRect(centre, centre),
                           GetCurrentPen(),
                           GetCurrentBrush(),
                           GetBkMode(),
                           0,
                           {},
                           text});
    }

private:
    std::vector<Call> m_calls;
};
