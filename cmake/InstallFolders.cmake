# Where an installation puts the program. The package is a game in Debian's sense: the
# program goes to /usr/games, its manual page to section 6, its menu entry to Games. (The
# settings file's place depends on it: src/storage.)
include(GNUInstallDirs)
set(ZELLUPO_ID org.example.Zellupo)
set(ZELLUPO_PROGRAM_FOLDER games)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
