#pragma once
// The distances of pulse wells 4 to 11 to the observation well.
#include "platform/Messages.h"
#include "platform/qt/Datenaustausch.h"
#include "platform/qt/VorlagenDialog.h"

class DlgPulsbohrungen : public VorlagenDialog {
    Q_OBJECT
public:
    explicit DlgPulsbohrungen(Messages& messages, QWidget* parent = nullptr);

    float m_fAbstand10 = 0;
    float m_fAbstand11 = 0;
    float m_fAbstand4 = 0;
    float m_fAbstand5 = 0;
    float m_fAbstand6 = 0;
    float m_fAbstand7 = 0;
    float m_fAbstand8 = 0;
    float m_fAbstand9 = 0;

    // The eight distances for wells 4 to 11, in well order.
    void AbstaendeSetzen(const float abstand[8]);
    void AbstaendeHolen(float abstand[8]) const;

    bool UpdateData(bool speichern);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void OnOk();

    Messages& m_messages;
    AustauschGedaechtnis m_gedaechtnis;
    bool m_bGestartet = false;
};
