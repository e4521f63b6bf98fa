#include "app/vespol_doc.h"

BOOL CVespolDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

// The game reads and writes no files of its own.
void CVespolDoc::Serialize(CArchive&) {}
