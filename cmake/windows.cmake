# What a Windows build adds to the common one; included after every folder
# has added its sources.

# The C99 printf family of mingw-w64 instead of the legacy runtime's, which
# knows no 80-bit long double ("%Lf" prints 0.00) and differs in other
# formats. libstdc++ asks for it too, but only where one of its headers comes
# before <stdio.h>; the definition makes every file alike.
target_compile_definitions(core PUBLIC __USE_MINGW_ANSI_STDIO=1)

# The unit tests that say something about Windows: the platform and settings
# layers with the settings' layering of the run, and the number formats that
# print long double values (their exact paths are held to this C library's
# printf). The folders add their tests to unit_tests; a Windows build keeps
# these.
if(ORNIX_TESTS)
  get_target_property(ORNIX_TEST_SOURCES unit_tests SOURCES)
  list(FILTER ORNIX_TEST_SOURCES INCLUDE REGEX
       "/src/(platform|settings)/|/settings_layers_test\\.cc$|/(number_format|number_text|export_text)_test\\.cc$")
  set_property(TARGET unit_tests PROPERTY SOURCES ${ORNIX_TEST_SOURCES})
endif()
