# Qt's and the C++ library's headers, parsed once per build instead of once per file, as Kate
# builds: one target makes each precompiled header and every other target reuses it
# (REUSE_FROM). The program's Qt Widgets libraries and programs share one; the tests, built
# with other definitions, share a second that adds GoogleTest and Qt Test. The core, the safe
# save and storage take none: they use no widgets (the core no Qt at all), and a header
# precompiled in would hide an include forgotten.

set(ZELLUPO_PRECOMPILED_HEADERS
    <algorithm> <functional> <optional> <string> <string_view> <vector>
    <QApplication> <QLabel> <QPainter> <QPushButton> <QString> <QTimer> <QWidget>)

add_library(zellupo_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)
target_link_libraries(zellupo_pch PRIVATE Qt6::Widgets)
target_precompile_headers(zellupo_pch PRIVATE ${ZELLUPO_PRECOMPILED_HEADERS})

# Targets that compile against the program's precompiled header: the program's libraries
# and programs (compiled with the same definitions; see CompilerSettings.cmake).
function(zellupo_precompiled target)
    target_precompile_headers(${target} REUSE_FROM zellupo_pch)
endfunction()
