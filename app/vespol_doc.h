// The document: it holds nothing. The view keeps the whole game.
#pragma once
#include "platform/afx.h"

class CVespolDoc : public CDocument {
public:
    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
};
