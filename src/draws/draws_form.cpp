#include "draws/draws_form.h"

namespace zellupo {

TForm3::TForm3(DrawSession& session)
    : Form(QStringLiteral("Draws Data"), 237, 335, Border::ToolWindow), m_session(session) {
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 72, 237, 233);
    Memo1->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("&Print"), this);
    Button2 = new QPushButton(QStringLiteral("&Save"), this);
    Button4 = new QPushButton(QStringLiteral("&Clear"), this);
    Button3 = new QPushButton(QStringLiteral("&Exit"), this);
    showLog();
}

void TForm3::setMainWindowControls(QLabel* drawCaption, QPushButton* viewButton) {
    m_mainDrawCaption = drawCaption;
    m_mainViewButton = viewButton;
}

void TForm3::AppendLine(const std::string& line) {
    m_log.AppendLine(line);
    showLog();
}

void TForm3::RefreshTotals(std::int32_t drawCount, const std::string& dateText,
                           const std::string& timeText) {
    m_log.RefreshTotals(drawCount, dateText, timeText);
    showLog();
}

void TForm3::showLog() {
    QStringList lines;
    for (const auto& line : m_log.lines()) lines << QString::fromStdString(line);
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

}  // namespace zellupo
