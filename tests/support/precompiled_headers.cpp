// Compiled only to make the tests' precompiled headers (dv_add_test_header_sets in
// cmake/DvBuildSpeed.cmake): the headers are the file's content.
