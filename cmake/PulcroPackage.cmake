# The Debian package (`cpack -G DEB` in a build tree) and the RPM (`cpack -G RPM`). Dependencies
# come from the libraries the installed programs link (dpkg-shlibdeps, rpm's automatic
# requirements) plus the QML modules they load at run time.
set(CPACK_PACKAGE_NAME "pulcro")
set(CPACK_PACKAGE_VENDOR "The Pulcro developers")
set(CPACK_PACKAGE_CONTACT "The Pulcro developers <pulcro@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lock the keyboard and trackpad while you wipe them clean")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Pulcro locks the keyboard, and if you want the built-in trackpad too, so it
can be wiped without typing into a program or clicking anything. A drawn
MacBook keyboard shows the keys already cleaned, with a click per key, a
progress count and a sound when every key is done. Escape three times ends
the lock; sleep, a screen lock, a user switch and shutdown end it too.

Pulcro never logs, stores or sends what is typed.")
# Loaded by name at run time, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-window, qml6-module-qtquick-templates, qml6-module-qtquick-shapes, qml6-module-qtqml-workerscript, qml6-module-qtqml-models, libqt6svg6, libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec")

# The RPM, for Fedora and its relatives (Fedora Asahi Remix on Apple Silicon).
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE "MIT AND Apache-2.0")
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}")
set(CPACK_RPM_PACKAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RPM_PACKAGE_SUMMARY "Lock the keyboard and trackpad while you wipe them clean")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
# Loaded by name at run time, so rpm's automatic requirements cannot see them.
set(CPACK_RPM_PACKAGE_REQUIRES "qt6-qtdeclarative, qt6-qtsvg, SDL2")
set(CPACK_RPM_CHANGELOG_FILE "${PROJECT_SOURCE_DIR}/packaging/rpm/changelog")
# Folders the system's own packages own; the RPM owns only its own folders in them.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/libexec /usr/share/applications /usr/share/metainfo /usr/share/polkit-1
    /usr/share/polkit-1/actions /usr/share/man /usr/share/man/man1 /usr/share/icons
    /usr/share/icons/hicolor /usr/share/icons/hicolor/scalable /usr/share/icons/hicolor/512x512
    /usr/share/icons/hicolor/symbolic /usr/share/icons/hicolor/scalable/apps
    /usr/share/icons/hicolor/512x512/apps /usr/share/icons/hicolor/symbolic/apps)

include(CPack)
