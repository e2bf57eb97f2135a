// The check-list dialog editor of the pack's set properties.
#pragma once
