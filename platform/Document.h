#pragma once
// Our stand-in for the framework's document: path, title, modified flag and
// the views that are told about changes.
#include <string>
#include <vector>

class DocumentView {
public:
    virtual ~DocumentView() = default;
    // The document changed; repaint from the document's data.
    virtual void OnUpdate() = 0;
};

class Document {
public:
    virtual ~Document() = default;

    // Full path of the file, empty for a document that was never saved.
    const std::string& GetPathName() const { return m_strPathName; }
    // Sets the path and the title (the file name with its extension).
    void SetPathName(const std::string& path);
    // The name shown in the title bar: the file name, or "Unbenannt".
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    void AddView(DocumentView* view);
    void RemoveView(DocumentView* view);
    void UpdateAllViews();
    const std::vector<DocumentView*>& Views() const { return m_views; }

    static const char* UntitledName() { return "Unbenannt"; }

private:
    std::string m_strPathName;
    std::string m_strTitle = UntitledName();
    bool m_bModified = false;
    std::vector<DocumentView*> m_views;
};
