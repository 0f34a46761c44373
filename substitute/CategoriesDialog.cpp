// The Categories dialog.
