#include "platform/Document.h"

#include <algorithm>

void Document::SetPathName(const std::string& path)
{
    m_strPathName = path;
    const auto slash = path.find_last_of('/');
    m_strTitle = slash == std::string::npos ? path : path.substr(slash + 1);
    if (m_strTitle.empty())
        m_strTitle = UntitledName();
}

void Document::AddView(DocumentView* view)
{
    if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void Document::RemoveView(DocumentView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void Document::UpdateAllViews()
{
    // A view may detach itself while being told; iterate over a copy.
    const auto views = m_views;
    for (DocumentView* v : views)
        v->OnUpdate();
}
