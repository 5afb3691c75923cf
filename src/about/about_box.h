// The About box: names the product, its version and author, gives the author's addresses
// with a link to the web site, and shows seven facts about the computer from its own
// TSysInfo, gathered when the box is created and written into the fact rows each time
// the box is activated. Read Me shows the read-me window over it; the window set hands
// that window over. Shown modally from the main window's About button.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "about/sysinfo.h"
#include "about/url_label.h"
#include "platform/form.h"

namespace zellupo {

class TAboutBox : public Form {
    Q_OBJECT

public:
    // The facts come from the given registry and system (the real ones by default).
    explicit TAboutBox(const Registry& registry = linuxRegistry(),
                       const SystemQueries& queries = linuxSystemQueries());

    // The window that Read Me shows.
    void setReadMeWindow(Form* form2) { m_readMe = form2; }

    void FormActivate();
    void Button1Click();  // Read Me

    QFrame* Panel1 = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Author = nullptr;  // the author row's caption
    QLabel* Label1 = nullptr;  // product name
    QLabel* Label2 = nullptr;  // version
    QLabel* Label3 = nullptr;  // author
    QLabel* Label4 = nullptr;  // "Released"
    QLabel* Label5 = nullptr;  // release date
    QLabel* Label6 = nullptr;  // e-mail address
    TUrlLabel* UrlLabel1 = nullptr;

    QFrame* Panel2 = nullptr;
    QLabel* Label12 = nullptr;  // fact captions
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;  // operating system
    QLabel* Label15 = nullptr;  // version
    QLabel* Label16 = nullptr;  // build
    QLabel* Label17 = nullptr;  // owner
    QLabel* Label18 = nullptr;  // organisation
    QLabel* Label19 = nullptr;  // processor
    QLabel* Label20 = nullptr;  // total memory

    QPushButton* OKButton = nullptr;
    QPushButton* Button1 = nullptr;  // Read Me

    TSysInfo SysInfo1;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Form* m_readMe = nullptr;
};

}  // namespace zellupo
