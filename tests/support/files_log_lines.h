// The lines the files layer tells (safe_save/files_log.h) while one of these lives.
#pragma once

#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zellupo::test_support {

class FilesLogLines {
public:
    FilesLogLines() : m_previous(qInstallMessageHandler(collect)) { s_lines.clear(); }
    FilesLogLines(const FilesLogLines&) = delete;
    FilesLogLines& operator=(const FilesLogLines&) = delete;
    ~FilesLogLines() { qInstallMessageHandler(m_previous); }

    // The lines told so far, and from now on none of them again.
    std::vector<std::string> take() { return std::exchange(s_lines, {}); }

private:
    static void collect(QtMsgType, const QMessageLogContext& context, const QString& text) {
        if (context.category != nullptr && std::string_view(context.category) == "zellupo.files") {
            s_lines.push_back(text.toStdString());
        }
    }

    static inline std::vector<std::string> s_lines;
    QtMessageHandler m_previous;
};

}  // namespace zellupo::test_support
