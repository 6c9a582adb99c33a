#pragma once
// A view of the document that counts its updates.
#include "platform/Document.h"

class ZaehlendeAnsicht : public DocumentView {
public:
    void OnUpdate() override { ++updates; }
    int updates = 0;
};
