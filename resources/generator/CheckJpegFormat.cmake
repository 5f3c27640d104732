# Checks the format of the filmstrip picture PICTURE with the JPEG tools of
# libjpeg-turbo-progs and ImageMagick: a plain JFIF 1.01 baseline JPEG, 1280 x 52520,
# YCbCr 4:2:0 in one interleaved scan, no restart markers, no comment or metadata.

function(fail message)
    message(FATAL_ERROR "${PICTURE}: ${message}")
endfunction()

# djpeg -verbose -verbose decodes the whole picture and lists every marker it meets.
execute_process(COMMAND djpeg -verbose -verbose -outfile /dev/null "${PICTURE}"
                RESULT_VARIABLE result ERROR_VARIABLE listing OUTPUT_QUIET)
if(NOT result EQUAL 0)
    fail("djpeg could not decode it")
endif()

# Keep the marker lines, without the tables' contents (lines of numbers) and indentation.
string(REGEX MATCH "Start of Image.*" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(markers "")
foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    if(NOT line MATCHES "^[ 0-9]*$")
        string(APPEND markers "${line}\n")
    endif()
endforeach()

set(expected [=[Start of Image
JFIF APP0 marker: version 1.01, density 1x1  0
Define Quantization Table 0  precision 0
Define Quantization Table 1  precision 0
Start Of Frame 0xc0: width=1280, height=52520, components=3
Component 1: 2hx2v q=0
Component 2: 1hx1v q=1
Component 3: 1hx1v q=1
Define Huffman Table 0x00
Define Huffman Table 0x10
Define Huffman Table 0x01
Define Huffman Table 0x11
Start Of Scan: 3 components
Component 1: dc=0 ac=0
Component 2: dc=1 ac=1
Component 3: dc=1 ac=1
Ss=0, Se=63, Ah=0, Al=0
End Of Image
]=])
if(NOT markers STREQUAL expected)
    fail("unexpected markers:\n${markers}\nexpected:\n${expected}")
endif()

# ImageMagick reads the headers only (-ping): the picture is taller than its default pixel limits.
execute_process(COMMAND identify -ping -format "%m %w %h %z %[jpeg:sampling-factor] %[jpeg:colorspace] %[interlace]"
                        "${PICTURE}"
                RESULT_VARIABLE result OUTPUT_VARIABLE identified)
if(NOT result EQUAL 0 OR NOT identified STREQUAL "JPEG 1280 52520 8 2x2,1x1,1x1 2 None")
    fail("identify reports ${identified}")
endif()

execute_process(COMMAND rdjpgcom -verbose "${PICTURE}" RESULT_VARIABLE result OUTPUT_VARIABLE comments)
string(STRIP "${comments}" comments)
set(expected_comments "JPEG image is 1280w * 52520h, 3 color components, 8 bits per sample\nJPEG process: Baseline")
if(NOT result EQUAL 0 OR NOT comments STREQUAL expected_comments)
    fail("rdjpgcom reports:\n${comments}")
endif()
