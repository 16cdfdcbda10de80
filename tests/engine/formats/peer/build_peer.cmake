# Compiles the reference serialiser program with mcs and has it write its sample record files.
# cmake -DSOURCE=nrbf_peer.cs -DOUT_DIR=<build>/nrbf_peer -P build_peer.cmake
find_program(MCS mcs)
find_program(MONO mono)
if(NOT MCS OR NOT MONO)
  message(FATAL_ERROR "mcs and mono are needed for the record interoperability tests (bash scripts/setup installs them)")
endif()
file(MAKE_DIRECTORY ${OUT_DIR}/files)
# The executable's name is its assembly's name, which the record files carry as their library.
execute_process(COMMAND ${MCS} -nologo -warn:0 -out:${OUT_DIR}/Myco.exe ${SOURCE} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mcs failed on ${SOURCE}")
endif()
execute_process(COMMAND ${MONO} ${OUT_DIR}/Myco.exe write ${OUT_DIR}/files RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the peer could not write its sample files")
endif()
