// The drawing set-up every drawing operation of the view starts with: a client DC of its own,
// nearest-pixel stretching, and a fresh memory DC compatible with it. Routines called within
// the operation draw on the same DC.
#pragma once
#include "game/vespol_view.h"

class OperationDC {
public:
    explicit OperationDC(CVespolView& view) : m_view(view), m_dc(&view), m_saved(view.m_pDC) {
        view.PrepareDrawing(m_dc);
        view.m_pDC = &m_dc;
    }
    ~OperationDC() { m_view.m_pDC = m_saved; }
    OperationDC(const OperationDC&) = delete;
    OperationDC& operator=(const OperationDC&) = delete;
    CDC& dc() { return m_dc; }

private:
    CVespolView& m_view;
    CClientDC m_dc;
    CDC* m_saved;
};
