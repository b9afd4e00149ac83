#pragma once

#include <QDialog>

class QAction;
class QListWidgetItem;

namespace Ui {
class TProjectDlg;
}

namespace orvex {

namespace project {
class Project;
}

// The project manager: a modeless, always-on-top list of the project's
// files, sorted by name, with Add, Remove, View and Save All. Each row keeps
// the index of the entry it stands for.
class TProjectDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TProjectDlg(project::Project &project, QWidget *parent = nullptr);
    ~TProjectDlg() override;

    void FormActivate();
    void UpdateProjectInfo();
    void AddFileToProject(const QString &path);

    // "Rename..." (F2) and "Move to..." on the selected row: the window asks
    // for them; whoever renames pages answers.
    void renameSelected();
    void moveSelected();

Q_SIGNALS:
    void renameRequested(const QString &entry);
    void moveRequested(const QString &entry);

public Q_SLOTS:
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void ListBox1DblClick();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addPageMoveItems();
    void addRow(int entryIndex);
    QListWidgetItem *selectedRow() const;
    QString selectedEntry() const;
    void removeRow(QListWidgetItem *row);

    Ui::TProjectDlg *ui;
    project::Project &m_project;
};

// The row text of an entry and the name panel's text of a project file.
QString projectRowText(const QString &entry);
QString projectNameText(const QString &projectName);

} // namespace orvex
