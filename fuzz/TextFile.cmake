# The text file round trip through the real editor: the codec and the edit control.
tessarin_fuzz(text_file tessarin_app)
