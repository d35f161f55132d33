# What `make install` puts under its PREFIX on Linux, and what the release
# archives of `make dist` hold (tools/make-dist).
include(GNUInstallDirs)
set(ORNIX_SAMPLE_SETTINGS examples/ornix.ini examples/users.ini examples/ip.ini examples/mail.ini)
set(ORNIX_SAMPLE_LOGS examples/http.log examples/dial.log examples/mail.log)
if(WIN32)
  # The program with the sample settings and logs beside it, where it looks
  # for its settings file; the registry holds the POP3 accounts.
  install(TARGETS ornix RUNTIME DESTINATION .)
  install(FILES ${ORNIX_SAMPLE_SETTINGS} ${ORNIX_SAMPLE_LOGS} DESTINATION .)
else()
  install(TARGETS ornix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES docs/ornix.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${ORNIX_SAMPLE_SETTINGS} examples/pop3.reg ${ORNIX_SAMPLE_LOGS}
          DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()
