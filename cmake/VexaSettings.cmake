# Deployment settings. The defaults are the demo deployment that vexa-server serves out of the
# box; a real deployment passes its own values at configure time (-DVEXA_REQUEST_KEY=... etc.).
# They reach the code through the generated header vexa_settings.h.

set(VEXA_REQUEST_KEY "Vx7rQ2mK9pL4sT8w" CACHE STRING "Request cipher key (16 ASCII characters)")
set(VEXA_REQUEST_IV "iV3nB6cX1zQ5rT0y" CACHE STRING "Request cipher IV (16 ASCII characters)")
set(VEXA_MEDIA_KEY "Md4kP8sW2qE6tY0u" CACHE STRING "Media cipher key (16 ASCII characters)")
set(VEXA_MEDIA_IV "mI9vR3nC7xL1bZ5h" CACHE STRING "Media cipher IV (16 ASCII characters)")
set(VEXA_SIGN_SALT "3f9a1c7e5b2d8f4a6c0e1b9d7f3a5c2e" CACHE STRING "Signing salt (32 lower-case hex characters)")
set(VEXA_VIDEO_UPLOADER_ID "a1b2c3d4e5f60718293a4b5c6d7e8f90" CACHE STRING "Video uploader identifier")
set(VEXA_API_LINES
    "http://127.0.0.1:8787/api.php;http://127.0.0.1:8788/api.php;http://127.0.0.1:8789/api.php"
    CACHE STRING "Built-in API lines, semicolon-separated")
set(VEXA_BACKUP_LINE_URL "http://127.0.0.1:8787/backup-line.txt" CACHE STRING "Address of the backup line file")
set(VEXA_SHORT_WEB_ADDRESS "vexa.example" CACHE STRING "Short web address shown in the home header")

foreach(_name VEXA_REQUEST_KEY VEXA_REQUEST_IV VEXA_MEDIA_KEY VEXA_MEDIA_IV)
  string(LENGTH "${${_name}}" _len)
  if(NOT _len EQUAL 16)
    message(FATAL_ERROR "${_name} must be 16 characters long")
  endif()
endforeach()
if(NOT VEXA_SIGN_SALT MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "VEXA_SIGN_SALT must be lower-case hexadecimal")
endif()

# Turn the semicolon list into a C++ initialiser list of string literals.
set(VEXA_API_LINES_CXX "")
foreach(_line IN LISTS VEXA_API_LINES)
  string(APPEND VEXA_API_LINES_CXX "\"${_line}\", ")
endforeach()
