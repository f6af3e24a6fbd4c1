# Installs the game the way a Linux game is laid out, and packs that install as a .deb:
#   <prefix>/bin/haulvane
#   <prefix>/share/haulvane/content/...                 the game finds it from bin/../share (any prefix)
#   <prefix>/share/haulvane/content-baked.bin            the content loaded and checked at build time
#   <prefix>/share/applications/org.haulvane.Haulvane.desktop
#   <prefix>/share/icons/hicolor/<size>/apps/org.haulvane.Haulvane.png
#   <prefix>/share/metainfo/org.haulvane.Haulvane.metainfo.xml
# A build tree gets a `content` link beside the binary instead, so the binary runs from a clone as is.
set(HAULVANE_APP_ID org.haulvane.Haulvane)
set(linux_dir ${PROJECT_SOURCE_DIR}/dist/linux)

get_target_property(game_dir haulvane RUNTIME_OUTPUT_DIRECTORY)
if(NOT game_dir)
    get_target_property(game_dir haulvane BINARY_DIR)
endif()
if(NOT EXISTS ${game_dir}/content)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${game_dir}/content SYMBOLIC)
endif()

# The content folder's place relative to the binary is fixed (ContentCandidates in src/app).
install(TARGETS haulvane RUNTIME DESTINATION bin)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION share/haulvane/content)
include(HaulvaneContentBake)
install(FILES ${linux_dir}/${HAULVANE_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${linux_dir}/${HAULVANE_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 48x48 64x64 128x128 256x256)
    install(FILES ${linux_dir}/icons/${size}/haulvane.png DESTINATION share/icons/hicolor/${size}/apps
        RENAME ${HAULVANE_APP_ID}.png)
endforeach()

# `cpack -G DEB` in a build tree writes haulvane_<version>_<arch>.deb, installing under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME haulvane)
set(CPACK_PACKAGE_VENDOR "Haulvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Truck-driving and cargo-delivery game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)  # the package without debug info (a build tree keeps it)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Haulvane developers <dev@haulvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Shared libraries come from dpkg-shlibdeps; the font and the GL driver are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
include(CPack)
