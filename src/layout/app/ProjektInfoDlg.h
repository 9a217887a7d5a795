#pragma once
// The project's title, author, company and comment. The project file fills
// them and reads them back; a new project empties them.
#include "layout/board/LayoutDocument.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mobrik {

class TProjektInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 35100;
    static constexpr int MaxField = 100;
    static constexpr int MaxComment = 1900;

    explicit TProjektInfoDlg(QWidget* Parent = nullptr);

    QLineEdit* E_Titel;
    QLineEdit* E_Autor;
    QLineEdit* E_Firma;
    QPlainTextEdit* Memo1;
    QPushButton* OKBtn;

    // The fields from / into the document's project information.
    void LoadFrom(const TProjectInfo& Info);
    void StoreInto(TProjectInfo& Info) const;
    void Clear();

private:
    int FCommentLimit = MaxComment;
};

} // namespace mobrik
