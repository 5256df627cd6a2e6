# Installs lintian's overrides of the package: the fixed ones of package/lintian-overrides,
# and one hardening-no-fortify-functions line for each program that links no checked
# (_chk) function. Every source is compiled with -D_FORTIFY_SOURCE=2 (see CMakeLists.txt),
# but a program whose buffers are all sized at run time makes no call the compiler can
# check, and lintian's heuristic, which looks for a _chk symbol, cannot see the
# fortification. Which programs link one changes with the code, and an override that
# matches nothing is itself a warning, so the lines are made from the installed programs.
#   Given SOURCE_DIR (the source tree) and NM (the nm program).
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(READ "${SOURCE_DIR}/package/lintian-overrides" overrides)
foreach(program obs2met obs2met-report obs2met-import)
    execute_process(COMMAND "${NM}" -D "${root}/bin/${program}" OUTPUT_VARIABLE symbols
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot read the symbols of ${root}/bin/${program}")
    endif()
    if(NOT symbols MATCHES "_chk@")
        string(APPEND overrides
               "obs2met: hardening-no-fortify-functions [usr/bin/${program}]\n")
    endif()
endforeach()
file(WRITE "${root}/share/lintian/overrides/obs2met" "${overrides}")
