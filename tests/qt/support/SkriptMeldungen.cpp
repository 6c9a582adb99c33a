#include "SkriptMeldungen.h"

#include <QTest>

SkriptMeldungen& SkriptMeldungen::Hinweis(const std::string& text)
{
    m_erwartet.push_back({ false, text, false });
    return *this;
}

SkriptMeldungen& SkriptMeldungen::Frage(const std::string& text, bool ja)
{
    m_erwartet.push_back({ true, text, ja });
    return *this;
}

bool SkriptMeldungen::Naechste(bool frage, const std::string& text, bool& ja)
{
    texte.push_back(text);
    const char* art = frage ? "question" : "notice";
    if (m_erwartet.empty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2").arg(art, QString::fromStdString(text))),
            __FILE__, __LINE__);
        return false;
    }
    const Erwartung e = m_erwartet.front();
    m_erwartet.pop_front();
    if (e.frage != frage || e.text != text) {
        QTest::qFail(qPrintable(QStringLiteral("%1 \"%2\" where %3 \"%4\" was announced")
                                    .arg(art, QString::fromStdString(text), e.frage ? "question" : "notice",
                                        QString::fromStdString(e.text))),
            __FILE__, __LINE__);
        return false;
    }
    ja = e.ja;
    return true;
}

void SkriptMeldungen::Notice(const std::string& text)
{
    bool ja = false;
    Naechste(false, text, ja);
}

bool SkriptMeldungen::Question(const std::string& text)
{
    bool ja = false;
    return Naechste(true, text, ja) && ja;
}
