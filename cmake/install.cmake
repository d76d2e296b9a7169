# The installed package: the library, its public headers under include/tesseral/, a CMake
# package (find_package(tesseral CONFIG)) and a pkg-config file, all relocatable.
include(CMakePackageConfigHelpers)

set(TESSERAL_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tesseral)

install(TARGETS tesseral EXPORT tesseralTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/tesseral/
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesseral
  FILES_MATCHING PATTERN "*.h")
install(EXPORT tesseralTargets NAMESPACE tesseral:: DESTINATION ${TESSERAL_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tesseralConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tesseralConfig.cmake
  INSTALL_DESTINATION ${TESSERAL_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tesseralConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tesseralConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/tesseralConfigVersion.cmake
  DESTINATION ${TESSERAL_CMAKE_DIR})

# pkg-config finds the prefix from where the file lies, so the package can be installed with
# --prefix anywhere; only an absolute library folder is written as it is.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TESSERAL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH TESSERAL_PC_UP "/root/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/root")
  string(REGEX REPLACE "/$" "" TESSERAL_PC_UP "${TESSERAL_PC_UP}")
  set(TESSERAL_PC_PREFIX "\${pcfiledir}/${TESSERAL_PC_UP}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/tesseral.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tesseral.pc
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tesseral.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
