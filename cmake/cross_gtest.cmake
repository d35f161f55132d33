# GoogleTest for a cross build: Debian's libgtest-dev holds libraries of the
# build machine only, so the tests of the target are linked with GoogleTest
# built here from the sources of Debian's googletest package.
set(ORNIX_GTEST_SOURCE /usr/src/googletest/googletest CACHE PATH "GoogleTest sources")
if(NOT EXISTS ${ORNIX_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources not found in ${ORNIX_GTEST_SOURCE} "
                      "(Debian: apt-get install googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ORNIX_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# (it defines GTest::gtest and GTest::gtest_main itself)
